#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The receiving side of the ZMODEM file transfer protocol, as a pure state
// machine: bytes from the line go in through feed(), answers to the sender and
// file operations go out through the Host. No port, timer or file system here,
// so the parser can be driven by tests and fuzzers directly.
namespace zmodem
{

enum : std::uint8_t {
    ZPAD = '*',
    ZDLE = 0x18, // also CAN
    ZBIN = 'A',
    ZHEX = 'B',
    ZBIN32 = 'C',
    ZCRCE = 'h', // end of frame, header follows
    ZCRCG = 'i', // frame continues
    ZCRCQ = 'j', // frame continues, acknowledge
    ZCRCW = 'k', // end of frame, acknowledge
    ZRUB0 = 'l',
    ZRUB1 = 'm',
    XON = 0x11,
    XOFF = 0x13,
};

enum FrameType : std::uint8_t {
    ZRQINIT,
    ZRINIT,
    ZSINIT,
    ZACK,
    ZFILE,
    ZSKIP,
    ZNAK,
    ZABORT,
    ZFIN,
    ZRPOS,
    ZDATA,
    ZEOF,
    ZFERR,
    ZCRC,
    ZCHALLENGE,
    ZCOMPL,
    ZCAN,
    ZFREECNT,
    ZCOMMAND,
    ZSTDERR,
};

// Receiver capability flags (ZF0 of ZRINIT).
enum : std::uint8_t { CANFDX = 0x01, CANOVIO = 0x02, CANFC32 = 0x20 };

// The largest data subpacket accepted; senders use at most 1024 (8192 with
// the extended option). Anything longer is a damaged frame.
constexpr int MaxSubpacket = 8192;

std::uint16_t crc16(const std::uint8_t *data, std::size_t size, std::uint16_t crc = 0);
std::uint32_t crc32(const std::uint8_t *data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu);

// A hex header: "**", ZDLE, "B", type and four bytes and the CRC-16 in hex, CR LF (and
// XON except after ZFIN and ZACK). The value is stored least significant byte first.
QByteArray hexHeader(int type, std::uint32_t value);
// Binary headers and data subpackets, as a sender writes them (tests, fuzzing).
QByteArray escaped(const QByteArray &bytes);
QByteArray binaryHeader(int type, std::uint32_t value, bool crc32);
QByteArray dataSubpacket(const QByteArray &data, std::uint8_t frameEnd, bool crc32);

// The announced name reduced to a plain file name: the part after the last
// "/", "\" or ":", control characters dropped, never empty, ".", or "..".
QString plainFileName(const QByteArray &announced);
// data.txt with number 0 -> data0.txt; the number goes before the extension.
QString numberedFileName(const QString &name, int number);

class Host
{
public:
    virtual ~Host() = default;
    virtual void send(const QByteArray &bytes) = 0;
    // A file announced with its name (as sent) and size (-1 when not given).
    // false aborts the transfer.
    virtual bool openFile(const QByteArray &announcedName, qint64 size) = 0;
    virtual bool writeFile(const char *data, qsizetype size) = 0;
    // complete: the sender's end of file matched every byte received.
    virtual void closeFile(bool complete) = 0;
    // A step of the transfer for the log.
    virtual void report(const QString &entry) = 0;
};

class Receiver
{
public:
    explicit Receiver(Host &host);

    // Takes bytes from the line. Until a sender's "rz\r" or ZRQINIT header
    // arrives, and after a session has ended, bytes are not claimed: they are
    // appended to unclaimed.
    void feed(const char *data, qsizetype size, QByteArray *unclaimed);
    // Nothing arrived for the time-out: repeat the last answer or give up.
    void timeout();
    // The line is gone (port closed): abort a running transfer.
    void lineLost();
    void abort(const QString &reason);
    // The user stops the transfer: the sender is cancelled and the partial
    // file dropped; what the sender still had on the way is claimed until the
    // line is quiet (the next time-out) or a bound is reached, so it never
    // reaches the terminal as text.
    void cancel();

    bool active() const { return m_state != Idle; }
    // After our ZFIN, or draining a cancelled transfer: the line goes quiet at once.
    bool awaitingOverAndOut() const { return m_state == AfterFin || m_state == Draining; }
    qint64 position() const { return m_position; }
    int errors() const { return m_errors; }
    void setRetryLimit(int retries) { m_retryLimit = retries; }
    void setErrorLimit(int errors) { m_errorLimit = errors; }

private:
    enum State {
        Idle,
        SeekPad,
        SeekZdle,
        SeekFormat,
        HexHeader,
        BinHeader,
        Subpacket,
        SubpacketCrc,
        AfterFin,
        Draining
    };

    enum Trigger { NoTrigger, RzTrigger, RequestTrigger };
    Trigger idleByte(std::uint8_t c);
    static bool partOfEnding(std::uint8_t c);
    void start(bool byRequest);
    void finish(const QString &entry);
    void byte(std::uint8_t c);
    int decode(std::uint8_t c); // -1 more needed, -2 bad escape, 0x100 | end for frame ends
    void header(int type, const std::uint8_t *h);
    void subpacketDone(bool crcOk);
    bool error(const QString &what); // false once the error limit ended the transfer
    void sendHeader(int type, std::uint32_t value, bool remember = true);
    void expectSubpacket(int forType);
    void closeFile(bool complete);

    Host &m_host;
    State m_state = Idle;
    int m_rzMatch = 0; // characters of "rz\r" matched while idle
    int m_rqMatch = 0; // 0 none, 1 "*", 2 ZDLE, 3 "B" and m_rqDigits digits of a request header
    int m_rqDigits = 0;
    bool m_requestStarts = true; // a request header alone may start a session
    std::uint8_t m_rqBytes[7] = {};
    int m_cans = 0;
    int m_garbage = 0;
    bool m_headerSeen = false; // a valid header since the trigger: a sender is there
    int m_requests = 0;        // ZRQINITs this session
    int m_errors = 0;
    int m_retries = 0;
    int m_retryLimit = 3;
    int m_errorLimit = 255;
    bool m_escape = false;
    bool m_crc32 = false; // format of the last binary header, used by its data
    int m_need = 0;
    int m_have = 0;
    std::uint8_t m_headerBytes[9] = {};
    int m_hexDigits = 0;
    int m_subpacketOf = -1;
    std::uint8_t m_frameEnd = 0;
    std::uint8_t m_crcBytes[4] = {};
    QByteArray m_data;
    bool m_fileOpen = false;
    qint64 m_position = 0;
    int m_finOs = 0;
    qint64 m_drained = 0;
    QByteArray m_lastHeader;
};

} // namespace zmodem
