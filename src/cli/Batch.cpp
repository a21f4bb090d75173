#include "cli/Batch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "cli/Printable.h"
#include "cli/Value.h"
#include "number/Error.h"
#include "text/NumberText.h"
#include "text/Text.h"

namespace quorvan::cli {

namespace {

// Lines are read in blocks of this size and converted where they lie; a line
// that fills a block is read as it streams past and never held whole.
constexpr size_t kBlockSize = kLongLine;
// Results are gathered and written in pieces about this large.
constexpr size_t kOutputSize = 64 * 1024;

// One column's conversion with its buffers, which grow once and are then
// reused line after line: a line costs no allocation.
class Column {
public:
    Column(std::ostream& out, std::ostream& err, const BatchConversion& c) : out_(out), err_(err), c_(c) {
        output_.reserve(kOutputSize + 256);
        result_.reserve(64);
    }

    void Line(std::string_view line) {
        ++number_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view value = TrimmedView(line);
        Extended x = 0;
        if (value.empty() || value == "-" || value == "+") {
            output_ += '\n';
        } else if (!TryValueText(value, c_.seps, x)) {
            output_ += '\n';
            NotANumber(value, 0);
        } else {
            Convert(x);
        }
        if (output_.size() >= kOutputSize) Flush();
    }

    // A line too long to hold, judged by a reader that saw it in pieces.
    void LongLine(const ValueReader& reader) {
        ++number_;
        Extended x = 0;
        if (reader.Blank()) {
            output_ += '\n';
        } else if (!reader.Value(x)) {
            output_ += '\n';
            // Only its start is quoted: the line may be gigabytes long.
            std::string_view start = reader.Start();
            if (c_.seps.encoding.kind == TextEncoding::Kind::Utf8)
                while (!start.empty() && (static_cast<unsigned char>(start.back()) & 0xC0) == 0x80) start.remove_suffix(1);
            NotANumber(start, reader.Length());
        } else {
            Convert(x);
        }
        if (output_.size() >= kOutputSize) Flush();
    }

    void Flush() {
        out_.write(output_.data(), static_cast<std::streamsize>(output_.size()));
        output_.clear();
    }

    // Out of this process too, before waiting for input.
    void FlushAll() {
        Flush();
        out_.flush();
    }

    size_t bad() const { return bad_; }

private:
    // A long line is quoted by its start and told by its length.
    void NotANumber(std::string_view value, std::uint64_t longLength) {
        // Quoted so that a terminal shows the line's control bytes, not obeys them.
        quoted_.clear();
        AppendPrintable(quoted_, value);
        err_ << number_ << ": '" << quoted_;
        if (longLength) err_ << "...' (" << longLength << " bytes)";
        else err_ << "'";
        err_ << " is not a number (decimal separator '" << c_.seps.decimal << "')\n";
        ++bad_;
    }

    void Convert(Extended x) {
        try {
            WriteResultText(result_, x, c_.from, c_.to, c_.setting, c_.seps, c_.resultMaxLength);
            output_ += result_;
            output_ += '\n';
        } catch (const std::bad_alloc&) {
            Flush();
            throw OutOfMemory(number_);
        } catch (const std::exception& e) {
            // The conversion's fault: its error message is built for it, the one allocation left.
            output_ += '\n';
            err_ << number_ << ": " << e.what() << '\n';
            ++bad_;
        }
    }

    std::ostream& out_;
    std::ostream& err_;
    const BatchConversion& c_;
    std::string output_, result_, quoted_;
    size_t number_ = 0, bad_ = 0;
};

// Up to `space` bytes that the input has now, waiting only when it has none.
size_t Read(std::streambuf& in, char* to, size_t space) {
    try {
        if (in.sgetc() == std::char_traits<char>::eof()) return 0;
        const std::streamsize available = in.in_avail();
        const size_t wanted = available > 0 ? std::min(space, static_cast<size_t>(available)) : 1;
        return static_cast<size_t>(in.sgetn(to, static_cast<std::streamsize>(wanted)));
    } catch (const std::ios_base::failure& e) {
        // A file buffer says which of its calls failed ("basic_filebuf::underflow"),
        // which tells the user nothing; the system's reason does.
        throw Error("cannot read standard input: " + e.code().message());
    }
}

}  // namespace

OutOfMemory::OutOfMemory(size_t line) {
    constexpr std::string_view head = "out of memory at line ", tail = "; the run stops there";
    char* at = std::copy(head.begin(), head.end(), text_);
    at = std::to_chars(at, text_ + sizeof text_ - tail.size() - 1, line).ptr;
    *std::copy(tail.begin(), tail.end(), at) = '\0';
}

size_t ConvertLines(std::istream& in, std::ostream& out, std::ostream& err, const BatchConversion& c) {
    Column column(out, err, c);
    std::streambuf* source = in.rdbuf();
    if (!source) return 0;
    const std::unique_ptr<char[]> block(new char[kBlockSize]);
    size_t begin = 0, end = 0;  // the unconverted bytes of the block
    // An editor's UTF-8 byte-order mark before the first value is no part of
    // it; a pipe may deliver it a byte at a time.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    while (end < kByteOrderMark.size() && kByteOrderMark.substr(0, end) == std::string_view(block.get(), end)) {
        const size_t n = Read(*source, block.get() + end, kByteOrderMark.size() - end);
        if (n == 0) break;
        end += n;
    }
    if (std::string_view(block.get(), end) == kByteOrderMark) begin = end;
    for (;;) {
        while (const void* lf = std::memchr(block.get() + begin, '\n', end - begin)) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - block.get());
            column.Line(std::string_view(block.get() + begin, at - begin));
            begin = at + 1;
        }
        std::memmove(block.get(), block.get() + begin, end - begin);
        end -= begin;
        begin = 0;
        if (end == kBlockSize) {
            // A line as long as the block: judged piece by piece up to its end.
            ValueReader reader(c.seps);
            reader.Feed(std::string_view(block.get(), end));
            end = 0;
            for (;;) {
                if (source->in_avail() <= 0) column.FlushAll();
                const size_t n = Read(*source, block.get(), kBlockSize);
                const void* lf = std::memchr(block.get(), '\n', n);
                const size_t piece = lf ? static_cast<size_t>(static_cast<const char*>(lf) - block.get()) : n;
                reader.Feed(std::string_view(block.get(), piece));
                if (lf || n == 0) {
                    column.LongLine(reader);
                    begin = lf ? piece + 1 : 0;
                    end = n;
                    break;
                }
            }
            continue;
        }
        // Before waiting for more input, what is converted goes out: a pipe
        // that delivers a line at a time gets its answers as they come.
        if (source->in_avail() <= 0) column.FlushAll();
        const size_t n = Read(*source, block.get() + end, kBlockSize - end);
        if (n == 0) break;
        end += n;
    }
    if (end > 0) column.Line(std::string_view(block.get(), end));  // a last line without LF
    column.Flush();
    return column.bad();
}

}  // namespace quorvan::cli
