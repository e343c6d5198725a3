// Resource names (names.cpp): the UTF-16 fields read from any bytes, and
// the LPCSTR names a program passes, with the matching FindResource does.
#include <string>

#include "resource/byte_reader.h"
#include "resource/names.h"
#include "timed_run.h"

namespace {

std::string asciiUpper(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void checkMatching(const resource::Name &a, const resource::Name &b) {
    fuzz::expect(a.matches(a), "a name matches itself");
    fuzz::expect(a.matches(b) == b.matches(a), "matching is symmetric");
    if (!a.isNumber)
        fuzz::expect(resource::Name::of(asciiUpper(a.text)).matches(a), "strings match whatever their ASCII case");
}

// The image's fields one after the other, as the .res header and the
// dialog templates hold them.
void readFields(resource::Bytes input) {
    resource::ByteReader reader(input);
    resource::Name previous = resource::Name::of(uint16_t{0});
    while (reader.ok() && reader.remaining() > 0) {
        size_t before = reader.offset();
        resource::Name name = resource::readNameOrOrdinal(reader);
        if (!reader.ok()) break;
        size_t read = reader.offset() - before;
        fuzz::expect(read >= 2, "every field takes at least a WORD");
        if (!name.isNumber) fuzz::expect(name.text.size() * 2 + 2 <= read, "each character came from a code unit");
        checkMatching(name, previous);
        previous = name;
    }
    resource::ByteReader strings(input);
    std::string text = resource::readUtf16String(strings);
    fuzz::expect(strings.ok() ? text.size() * 2 + 2 <= input.size() : text.empty(), "a failed string reads as empty");
}

// The same bytes as the C string a program would pass to LoadIconA.
void fromProgram(resource::Bytes input) {
    std::string text(input.begin(), input.end());
    text = text.c_str();  // up to the first NUL
    resource::Name name = resource::Name::fromWin32(text.c_str());
    if (name.isNumber)
        fuzz::expect(text.size() >= 2 && text[0] == '#', "only \"#digits\" names a number");
    else
        fuzz::expect(name.text == text, "any other string names itself");
    checkMatching(name, resource::Name::of(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return fuzz::runTimed(data, size, [](resource::Bytes input) {
        readFields(input);
        fromProgram(input);
    });
}
