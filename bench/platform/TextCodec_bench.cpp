// Conversion speed of the text codec on short names and on a long mixed-script text, and of the
// wildcard matcher on typical archive patterns.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/TextCodec.h"
#include "platform/Wildcard.h"

namespace {

// Feeds one short ASCII name and one generated mixed text through the UTF-8 and UTF-16
// conversions, and a fixed pattern through the wildcard matcher. The long text is built before its
// timed loop, so only the conversion and the result's allocation are measured.
const std::string kName = "media/models/char_01.ovm";

std::string MixedText() {
    std::string text;
    // Each pass adds 24 bytes covering sequences of one to four bytes, 6144 in total.
    for (int i = 0; i < 256; ++i)
        text += "Goal! \xE3\x82\xB4\xE3\x83\xBC\xE3\x83\xAB \xC3\xA9 \xF0\x9F\x98\x80 ";
    return text;
}

void Utf8ToUtf16Name(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::Utf8ToUtf16(kName));
}
BENCHMARK(Utf8ToUtf16Name);

void Utf8ToUtf16Mixed(benchmark::State& state) {
    const std::string text = MixedText();
    for (auto _ : state) benchmark::DoNotOptimize(platform::Utf8ToUtf16(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Utf8ToUtf16Mixed);

void Utf16ToUtf8Mixed(benchmark::State& state) {
    const std::u16string text = platform::Utf8ToUtf16(MixedText());
    for (auto _ : state) benchmark::DoNotOptimize(platform::Utf16ToUtf8(text));
    // size() counts 16-bit units: 3840 of them make 7680 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(Utf16ToUtf8Mixed);

void MatchWildcardExtension(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::MatchWildcard("*.ovm", "char_01.ovm"));
}
BENCHMARK(MatchWildcardExtension);

}  // namespace
