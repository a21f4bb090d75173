# cmake -DSOURCE=<shipped folder> -DDEST=<laid folder> -DSTAMP=<stamp file> -P LayDataFolder.cmake
#
# The lay rule, shared with the user's own data folder, is stated in
# src/data/UserDataFolder.h; LayDataFolder there does the same, and a test runs
# both on the same folders. In short: the stamp records the hash of every file
# as it was laid; a laid file is refreshed only while it still has that hash; a
# file that the user changed (or created) keeps its content and the build says so.
set(laid "")
if(EXISTS "${STAMP}")
  file(STRINGS "${STAMP}" laid)
endif()

set(new_stamp "")
file(GLOB_RECURSE shipped RELATIVE "${SOURCE}" "${SOURCE}/*")
list(SORT shipped)
foreach(rel IN LISTS shipped)
  set(src "${SOURCE}/${rel}")
  set(dst "${DEST}/${rel}")
  file(SHA256 "${src}" src_hash)

  set(laid_hash "")
  foreach(entry IN LISTS laid)
    string(FIND "${entry}" " " sp)
    string(SUBSTRING "${entry}" 0 ${sp} h)
    math(EXPR sp1 "${sp} + 1")
    string(SUBSTRING "${entry}" ${sp1} -1 name)
    if(name STREQUAL rel)
      set(laid_hash "${h}")
    endif()
  endforeach()

  if(NOT EXISTS "${dst}")
    get_filename_component(dir "${dst}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${src}" "${dst}")
    list(APPEND new_stamp "${src_hash} ${rel}")
  else()
    file(SHA256 "${dst}" dst_hash)
    if(dst_hash STREQUAL src_hash)
      list(APPEND new_stamp "${src_hash} ${rel}")
    elseif(dst_hash STREQUAL laid_hash)
      file(COPY_FILE "${src}" "${dst}")
      list(APPEND new_stamp "${src_hash} ${rel}")
    else()
      message(WARNING "QuorvanData/${rel} was changed since it was laid; "
                      "keeping your version (the shipped one is ${src}).")
      if(laid_hash)
        list(APPEND new_stamp "${laid_hash} ${rel}")
      endif()
    endif()
  endif()
endforeach()

string(REPLACE ";" "\n" stamp_text "${new_stamp}")
file(WRITE "${STAMP}" "${stamp_text}\n")
