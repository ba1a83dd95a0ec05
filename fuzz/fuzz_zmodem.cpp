// libFuzzer target for the ZMODEM receiver's frame parser and state machine.
// Build: cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQUILLMAR_FUZZ=ON
//        cmake --build build-fuzz --target fuzz_zmodem
// Run:   build-fuzz/fuzz/fuzz_zmodem -runs=1000000 /tmp/zcorpus fuzz/corpus
// (seeds in fuzz/corpus come from fuzz/make_seeds.py)

#include "components/serialio/zmodem_core.h"

#include <cstddef>
#include <cstdint>

namespace
{

class CountingHost : public zmodem::Host
{
public:
    void send(const QByteArray &bytes) override { sent += bytes.size(); }
    bool openFile(const QByteArray &name, qint64) override
    {
        // The names a hostile sender can make must stay plain names.
        const QString plain = zmodem::plainFileName(name);
        if (plain.isEmpty() || plain.contains(QLatin1Char('/')) || plain == QLatin1String("..") ||
            plain == QLatin1String("."))
            __builtin_trap();
        (void)zmodem::numberedFileName(plain, 7);
        open = true;
        return name.size() % 5 != 4; // sometimes the file cannot be created
    }
    bool writeFile(const char *, qsizetype size) override
    {
        if (!open || size <= 0 || size > zmodem::MaxSubpacket)
            __builtin_trap();
        written += size;
        return true;
    }
    void closeFile(bool) override
    {
        if (!open)
            __builtin_trap();
        open = false;
    }
    void report(const QString &) override {}

    qint64 sent = 0;
    qint64 written = 0;
    bool open = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CountingHost host;
    zmodem::Receiver rx(host);
    rx.setErrorLimit(20);
    const QByteArray start("rz\r");
    QByteArray unclaimed;
    rx.feed(start.constData(), start.size(), &unclaimed);
    // The first byte chooses chunk sizes and where time-outs happen, so that
    // split escapes, split headers and retries are reached too.
    const std::uint8_t control = size > 0 ? data[0] : 0;
    const std::size_t chunk = 1 + (control & 0x3F);
    for (std::size_t at = size > 0 ? 1 : 0; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        rx.feed(reinterpret_cast<const char *>(data + at), qsizetype(n), &unclaimed);
        if ((control & 0x40) && data[at] % 17 == 0)
            rx.timeout();
    }
    if (control & 0x80)
        rx.lineLost();
    if (unclaimed.size() > qsizetype(size) + 3)
        __builtin_trap();
    return 0;
}
