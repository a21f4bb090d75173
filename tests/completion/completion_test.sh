#!/bin/bash
# The bash completion of quorvan-cli, driven as bash drives it: COMP_WORDS and
# COMP_CWORD set, the function called, COMPREPLY checked. The names come from
# the real quorvan-cli over a small data folder whose names hold blanks,
# parentheses and non-ASCII letters.
# Usage: completion_test.sh QUORVAN_CLI COMPLETION_FILE
set -u
cli=$1
source "$2"
export LC_ALL=C.UTF-8

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/UnitData"
printf 'AutoCalc = Y\r\nFormat = A\r\n' > "$data/Quorvan.txt"
printf '!Length\r\n--- Other\r\nFuel economy, Fuel.txt\r\nTemperature\r\n' > "$data/Dimens.txt"
printf '0\r\n!2\r\n' > "$data/DecDigit.txt"
printf '!4\r\n' > "$data/TotDigit.txt"
printf '<Metre (m), 1\r\nKilometre (km), 1E-3\r\n---- Old\r\n>Mile (mi), 6213711922373339E-19\r\n' > "$data/UnitData/Length.txt"
printf '<Litres per 100 km (L/100 km), 1\r\n>Miles per gallon (US), 2352145833333333333333E-19, 0, -1\r\n' > "$data/UnitData/Fuel.txt"
printf '<Kelvin (K), 1\r\n>Celsius (°C), 1, -27315E-2\r\n' > "$data/UnitData/Temperature.txt"
printf 'klicks = Kilometre (km)\r\nmpg = Miles per gallon (US), Fuel economy\r\n' > "$data/Aliases.txt"

failures=0
# check "CASE" "EXPECTED REPLIES, one a line" WORD...: the last word is the
# one completed.
check() {
    local name=$1 expected=$2
    shift 2
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quorvan_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
    expected=$(printf '%s\n' "$expected" | sort)
    if [[ $got != "$expected" ]]; then
        echo "FAIL $name"
        echo "  expected:"; printf '    [%s]\n' "$expected"
        echo "  got:"; printf '    [%s]\n' "$got"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

D=(--data "$data")
check "commands"                 $'check\nconvert\ndata-folder\nlist\nnames' ""
check "command prefix"           "convert" "co"
check "options"                  $'--data\n--decimals\n--digits\n--dimension' "--d"
check "format values"            "fixed" "${D[@]}" convert 1 m km --format f
check "format after ="           "fixed" "${D[@]}" convert 1 m km --format = f
check "dimension names escaped"  'Fuel\ economy' "${D[@]}" --dimension Fu
check "separator entry left out" "" "${D[@]}" --dimension -
check "unit with blank and parentheses" 'Kilometre\ \(km\)' "${D[@]}" convert 1 Kilo
check "escaped prefix"           'Kilometre\ \(km\)' "${D[@]}" convert 1 'Kilometre\ \(k'
check "after an opening quote"   'Kilometre (km)' "${D[@]}" convert 1 '"Kilo'
check "after an opening '"       'Kilometre (km)' "${D[@]}" convert 1 "'Kilometre (k"
check "quote closed inside"      'Kilometre\ \(km\)' "${D[@]}" convert 1 'Kilo"metre "('
check "alias offered"            "klicks" "${D[@]}" convert 1 kl
check "symbols offered"          $'mi\nm\nmpg' "${D[@]}" convert 1 m
check "TO as well as FROM"       $'Kelvin\ \(K\)\nK\nKilometre\ \(km\)' "${D[@]}" convert 1 km K
check "non-ASCII symbol"         '°C' "${D[@]}" convert 1 K °
check "slash and blank symbol"   'L/100\ km' "${D[@]}" convert 1 L/
check "all dimensions"           $'Metre\ \(m\)\nMile\ \(mi\)\nMiles\ per\ gallon\ \(US\)' "${D[@]}" convert 1 M
check "one dimension (escaped)"  'Miles\ per\ gallon\ \(US\)' "${D[@]}" --dimension 'Fuel\ economy' convert 1 M
check "one dimension (quoted)"   'mpg' "${D[@]}" --dimension '"Fuel economy"' convert 1 m
check "no names for VALUE"       "" "${D[@]}" convert ""
check "nothing after TO"         "" "${D[@]}" convert 1 m km ""
check "list takes a dimension"   'Temperature' "${D[@]}" list T
check "names kinds"              $'dimensions\nunits' "${D[@]}" names ""

# A reply, read back by the shell, is the name itself.
COMP_WORDS=("$cli" "${D[@]}" convert 1 "")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_quorvan_cli
expected=$("$cli" "${D[@]}" names units | sort)
got=$(for reply in "${COMPREPLY[@]}"; do eval "printf '%s\n' $reply"; done | sort)
if [[ $got != "$expected" ]]; then
    echo "FAIL replies read back as the names"; diff <(echo "$expected") <(echo "$got")
    failures=$((failures + 1))
else
    echo "ok   replies read back as the names (${#COMPREPLY[@]})"
fi

exit $((failures > 0))
