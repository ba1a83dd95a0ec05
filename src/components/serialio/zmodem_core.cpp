/*
 * Implements the receiving side of ZMODEM and the framing it needs: CRC tables built at compile
 * time, builders for hex headers, binary headers and escaped data subpackets, and cleaning of
 * announced file names. Receiver is a byte-driven state machine fed raw line chunks. While idle it
 * watches for "rz\r" or a sender's ZRQINIT header and passes other text back as unclaimed. Once
 * started it claims every byte, assembles headers and subpackets, checks their CRCs and answers
 * through the Host, which also opens, writes and closes the file and takes the report lines.
 * Time-outs, user cancels and a lost line arrive through timeout(), cancel() and lineLost().
 */
#include "components/serialio/zmodem_core.h"

#include "common/ansi_text_file.h"

#include <array>

namespace zmodem
{

namespace
{

// Running crc32 over data followed by the four complemented CRC bytes that crcBytes writes ends at
// this fixed value when nothing was damaged. Headers and subpackets are checked against it.
constexpr std::uint32_t Crc32Residue = 0xDEBB20E3u;
// The number of non-pad bytes tolerated while seeking a header before they count as one error, or
// end a session that never saw a header.
constexpr int GarbagePerError = 4096;

// An MSB-first table for polynomial 0x1021. crc16 shifts left and its CRC goes out high byte
// first, so the check over data plus CRC is a test for zero.
constexpr std::array<std::uint16_t, 256> makeCrc16Table()
{
    std::array<std::uint16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        std::uint16_t crc = std::uint16_t(i << 8);
        for (int b = 0; b < 8; ++b)
            crc = std::uint16_t((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        t[std::size_t(i)] = crc;
    }
    return t;
}

// An LSB-first table for polynomial 0xEDB88320. crc32 shifts right, so its CRC bytes go out low
// byte first.
constexpr std::array<std::uint32_t, 256> makeCrc32Table()
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        t[i] = crc;
    }
    return t;
}

constexpr auto Crc16Table = makeCrc16Table();

// Bytes that a data subpacket never carries unescaped: ZDLE and flow control.
constexpr std::array<bool, 256> makeSpecial()
{
    std::array<bool, 256> t{};
    for (int c : {0x18, 0x11, 0x13, 0x91, 0x93})
        t[std::size_t(c)] = true;
    return t;
}
// Used by feed's fast path: a run of data bytes is copied until one of these bytes, which then
// goes through decode.
constexpr auto Special = makeSpecial();
constexpr auto Crc32Table = makeCrc32Table();

// Only lowercase digits are accepted, which is what QByteArray::toHex writes in hexHeader. Any
// other byte gives -1, which callers treat as a broken header or as no match.
int hexValue(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value is written little-endian: 0x01020304 becomes 04 03 02 01, and valueOf reads it back
// the same way.
void putValue(std::uint8_t *out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint8_t(value >> (8 * i));
}

std::uint32_t valueOf(const std::uint8_t *h)
{
    return std::uint32_t(h[0]) | std::uint32_t(h[1]) << 8 | std::uint32_t(h[2]) << 16 | std::uint32_t(h[3]) << 24;
}

// CRC-32 goes out complemented and low byte first; CRC-16 goes out high byte first, matching the
// shift direction of each table.
QByteArray crcBytes(const QByteArray &covered, bool use32)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(covered.constData());
    QByteArray out;
    if (use32) {
        const std::uint32_t crc = ~crc32(p, std::size_t(covered.size()));
        for (int i = 0; i < 4; ++i)
            out.append(char(crc >> (8 * i)));
    } else {
        const std::uint16_t crc = crc16(p, std::size_t(covered.size()));
        out.append(char(crc >> 8)).append(char(crc & 0xFF));
    }
    return out;
}

} // namespace

std::uint16_t crc16(const std::uint8_t *data, std::size_t size, std::uint16_t crc)
{
    for (std::size_t i = 0; i < size; ++i)
        crc = std::uint16_t((crc << 8) ^ Crc16Table[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

std::uint32_t crc32(const std::uint8_t *data, std::size_t size, std::uint32_t crc)
{
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ Crc32Table[(crc ^ data[i]) & 0xFF];
    return crc;
}

// The header is "**", ZDLE and "B", followed by the type, four value bytes and the CRC-16 of those
// five, all written as 14 lowercase hex digits.
QByteArray hexHeader(int type, std::uint32_t value)
{
    std::uint8_t bytes[5] = {std::uint8_t(type)};
    putValue(bytes + 1, value);
    const std::uint16_t crc = crc16(bytes, 5);
    QByteArray raw(reinterpret_cast<const char *>(bytes), 5);
    raw.append(char(crc >> 8)).append(char(crc & 0xFF));
    QByteArray out("**\x18"
                   "B");
    out += raw.toHex();
    // CR and LF with the high bit set, so that a line-mode peer sees a line end.
    out += "\r\x8a";
    // ZFIN and ZACK get no trailing XON.
    if (type != ZFIN && type != ZACK)
        out += char(XON);
    return out;
}

// Each byte in the case list goes out as ZDLE followed by the byte with bit 0x40 flipped; for
// example, XOFF 0x13 becomes ZDLE 0x53, and decode flips it back. 0x7F and 0xFF use ZRUB0 and
// ZRUB1 instead.
QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8 + 8);
    for (char ch : bytes) {
        const auto c = std::uint8_t(ch);
        switch (c) {
        case ZDLE:
        case 0x10:
        case 0x90:
        case XON:
        case XON | 0x80:
        case XOFF:
        case XOFF | 0x80:
            out.append(char(ZDLE)).append(char(c ^ 0x40));
            break;
        case 0x7F:
            out.append(char(ZDLE)).append(char(ZRUB0));
            break;
        case 0xFF:
            out.append(char(ZDLE)).append(char(ZRUB1));
            break;
        default:
            out.append(char(c));
        }
    }
    return out;
}

// One pad, ZDLE and the format byte come first; the five header bytes and their CRC follow, all
// escaped, with the CRC size given by use32.
QByteArray binaryHeader(int type, std::uint32_t value, bool use32)
{
    std::uint8_t bytes[5] = {std::uint8_t(type)};
    putValue(bytes + 1, value);
    const QByteArray raw(reinterpret_cast<const char *>(bytes), 5);
    QByteArray out("*\x18");
    out.append(use32 ? char(ZBIN32) : char(ZBIN));
    out += escaped(raw + crcBytes(raw, use32));
    return out;
}

// The frame end byte follows ZDLE unescaped, but the CRC covers it together with the data, which
// is how SubpacketCrc checks it.
QByteArray dataSubpacket(const QByteArray &data, std::uint8_t frameEnd, bool use32)
{
    QByteArray out = escaped(data);
    out.append(char(ZDLE)).append(char(frameEnd));
    out += escaped(crcBytes(data + char(frameEnd), use32));
    return out;
}

// Example: "C:\tmp\log.txt" keeps only "log.txt", the part after the last '/', '\' or ':'. With
// none of these present, lastIndexOf gives -1 and the whole name stays. Control characters and DEL
// are then removed and the ends trimmed.
QString plainFileName(const QByteArray &announced)
{
    QString name = ansi::decode(announced);
    const qsizetype cut = std::max(
        {name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':'))});
    name = name.mid(cut + 1);
    QString clean;
    for (QChar c : std::as_const(name))
        if (c.unicode() >= 32 && c.unicode() != 127)
            clean += c;
    clean = clean.trimmed();
    // A result that is empty, "." or ".." becomes received.dat, so no name refers to the current
    // or parent directory.
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        clean = QStringLiteral("received.dat");
    // Keep well under the file system's 255-byte limit, extension included,
    // with room for a number and the ".part" of a file still arriving. Names
    // are stored in UTF-8, where a character above 127 takes two or three bytes.
    constexpr int MaxName = 120;
    constexpr int MaxNameBytes = 200;
    // Example: a 300-character ASCII name ending ".log" keeps ".log" and its first 116 characters,
    // 120 in all. If it is still over 200 UTF-8 bytes, the stem loses characters until it fits. An
    // extension longer than 16 characters, or a leading dot, is not kept apart.
    if (clean.size() > MaxName || clean.toUtf8().size() > MaxNameBytes) {
        const qsizetype dot = clean.lastIndexOf(QLatin1Char('.'));
        const QString ext = (dot > 0 && clean.size() - dot <= 16) ? clean.mid(dot) : QString();
        QString stem = clean.left(std::min(clean.size() - ext.size(), MaxName - ext.size()));
        while ((stem + ext).toUtf8().size() > MaxNameBytes)
            stem.chop(1);
        clean = stem + ext;
    }
    return clean;
}

// The number goes before the last dot: ("report.txt", 2) gives "report2.txt". A name without a
// dot, or with only a leading one such as ".bashrc", gets the number at the end.
QString numberedFileName(const QString &name, int number)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name + QString::number(number);
    return name.left(dot) + QString::number(number) + name.mid(dot);
}

Receiver::Receiver(Host &host) : m_host(host)
{
    m_data.reserve(MaxSubpacket);
}

// Bytes that arrive while idle are unclaimed and copied to *unclaimed, when given, in runs. Every
// byte from a session's start up to its end is claimed. When finish() returns the state to Idle
// mid-chunk, the rest of that chunk is treated as idle traffic again.
void Receiver::feed(const char *data, qsizetype size, QByteArray *unclaimed)
{
    qsizetype runStart = -1; // first byte of this chunk not yet claimed
    qsizetype padAt = -1;    // where a ZRQINIT header began in this chunk
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = std::uint8_t(data[i]);
        if (m_state == Draining) {
            // The rest of a cancelled transfer: claimed whole, up to a bound.
            constexpr qint64 MaxDrained = 1 << 20;
            // Example: with 100 bytes short of 1 MiB already drained, a 4096-byte chunk gives up
            // only 100 and the session ends. The remaining bytes of that chunk then go through the
            // idle path.
            const qsizetype take = std::min<qsizetype>(size - i, MaxDrained - m_drained);
            m_drained += take;
            i += take - 1;
            if (m_drained >= MaxDrained)
                finish(QStringLiteral("ZMODEM transfer aborted: cancelled by the user"));
            continue;
        }
        if (m_state == Subpacket && !m_escape) {
            // Plain data bytes need no state machine: copy the run at once.
            qsizetype end = i;
            const qsizetype room = MaxSubpacket - m_data.size();
            // The run stops at a Special byte, at the end of the chunk, or when the subpacket is
            // full. A zero-length run falls through to byte() for that byte.
            while (end < size && end - i < room && !Special[std::uint8_t(data[end])])
                ++end;
            if (end > i) {
                m_data.append(data + i, end - i);
                m_cans = 0;
                i = end - 1;
                continue;
            }
        }
        // After our ZFIN anything but the sender's "OO" or a repeated ZFIN is
        // the line's next traffic, possibly the next sender's "rz\r": the
        // session ends and the byte is looked at again as idle traffic.
        if (m_state == AfterFin && !partOfEnding(c))
            finish(QStringLiteral("ZMODEM transfer ended"));
        // Every non-idle state goes to the byte-level state machine, AfterFin included when the
        // byte belongs to the ending.
        if (m_state != Idle) {
            byte(c);
            continue;
        }
        if (runStart < 0)
            runStart = i;
        const int before = m_rqMatch;
        const Trigger trigger = idleByte(c);
        // padAt records the pad that started the current match. In "**" ZDLE "B", the second '*'
        // keeps m_rqMatch at 1, so padAt stays on the first.
        if (m_rqMatch == 1 && before != 1)
            padAt = i;
        if (trigger == NoTrigger)
            continue;
        if (unclaimed) {
            // "rz\r" stays on the terminal as it always has; a request header
            // is protocol, kept off it as far as this chunk holds it.
            const qsizetype end = trigger == RzTrigger ? i + 1 : (padAt >= runStart ? padAt : runStart);
            // Example: an idle chunk holding "ok\r\n" and a whole request header copies only
            // "ok\r\n". If the header began in an earlier chunk, padAt is -1 and nothing of this
            // chunk is copied.
            unclaimed->append(data + runStart, end - runStart);
        }
        runStart = -1;
        padAt = -1;
        start(trigger == RequestTrigger);
    }
    // Idle text left at the chunk's end is passed on, including a partly matched "rz" or header.
    if (runStart >= 0 && unclaimed)
        unclaimed->append(data + runStart, size - runStart);
}

bool Receiver::partOfEnding(std::uint8_t c)
{
    const std::uint8_t c7 = c & 0x7F;
    // 'O' is matched exactly; pads, line ends and XON also match with the high bit set.
    return c == 'O' || c7 == ZPAD || c7 == '\r' || c7 == '\n' || c7 == XON;
}

Receiver::Trigger Receiver::idleByte(std::uint8_t c)
{
    static constexpr char Rz[] = "rz\r";
    // Example: "rrz\r" still triggers, since a mismatching 'r' restarts the match at 1 rather than
    // 0.
    if (c == std::uint8_t(Rz[m_rzMatch])) {
        if (++m_rzMatch == 3)
            return RzTrigger;
    } else {
        m_rzMatch = (c == 'r') ? 1 : 0;
    }
    // A sender's ZRQINIT hex header: "*", ZDLE, "B" and 14 hex digits whose
    // CRC checks. Senders repeat it when unanswered, so a lost "rz\r" costs
    // one retry.
    const std::uint8_t c7 = c & 0x7F;
    // m_rqMatch counts the parts matched: 1 after a pad, 2 after ZDLE, and 3 while hex digits
    // come. A stray pad at any step restarts it at 1, and other bytes reset it to 0. ZDLE and "B"
    // are compared exactly; pads and digits are compared on the low seven bits.
    switch (m_rqMatch) {
    case 0:
        m_rqMatch = c7 == ZPAD ? 1 : 0;
        break;
    case 1:
        m_rqMatch = c == ZDLE ? 2 : (c7 == ZPAD ? 1 : 0);
        break;
    case 2:
        m_rqMatch = c == ZHEX ? 3 : (c7 == ZPAD ? 1 : 0);
        m_rqDigits = 0;
        break;
    default: {
        const int v = hexValue(c7);
        if (v < 0) {
            m_rqMatch = c7 == ZPAD ? 1 : 0;
            break;
        }
        std::uint8_t &b = m_rqBytes[m_rqDigits / 2];
        b = (m_rqDigits % 2 == 0) ? std::uint8_t(v << 4) : std::uint8_t(b | v);
        // The 14 digits are 7 bytes: the type, four value bytes and two CRC bytes, whose CRC over
        // all seven is zero when they agree. Only ZRQINIT starts a session, and only while
        // m_requestStarts allows it.
        if (++m_rqDigits == 14) {
            m_rqMatch = 0;
            if (m_requestStarts && m_rqBytes[0] == ZRQINIT && crc16(m_rqBytes, 7) == 0)
                return RequestTrigger;
        }
        break;
    }
    }
    return NoTrigger;
}

void Receiver::start(bool byRequest)
{
    m_state = SeekPad;
    // Every counter starts again at zero. m_requestStarts is set back to true, so after a session
    // ends with too many errors, only "rz\r" can start the next one.
    m_rzMatch = m_rqMatch = m_cans = m_garbage = m_errors = m_retries = 0;
    // Started by the sender's request header: that request is answered here.
    m_requests = byRequest ? 1 : 0;
    m_headerSeen = byRequest;
    m_requestStarts = true;
    m_escape = false;
    m_fileOpen = false;
    m_position = 0;
    m_lastHeader.clear();
    m_host.report(QStringLiteral("ZMODEM transfer started"));
    // ZRINIT's capability flags sit in the value's highest byte, which putValue writes last.
    sendHeader(ZRINIT, std::uint32_t(CANFDX | CANOVIO | CANFC32) << 24);
}

void Receiver::finish(const QString &entry)
{
    // The session ends without touching the file; the paths that may still have one open call
    // closeFile first.
    m_state = Idle;
    m_rzMatch = m_rqMatch = 0;
    m_data.clear();
    m_host.report(entry);
}

void Receiver::closeFile(bool complete)
{
    if (!m_fileOpen)
        return;
    // The flag is cleared before the host is called, so a second close of the same file does
    // nothing.
    m_fileOpen = false;
    m_host.closeFile(complete);
}

// Unlike cancel, this ends the session at once, so bytes the sender still has in flight reach the
// terminal as idle text.
void Receiver::abort(const QString &reason)
{
    if (m_state == Idle)
        return;
    // Eight CANs end the sender's session; the backspaces erase them from a
    // terminal that happens to show them.
    m_host.send(QByteArray(8, char(ZDLE)) + QByteArray(8, '\b'));
    closeFile(false);
    finish(QStringLiteral("ZMODEM transfer aborted: ") + reason);
}

void Receiver::cancel()
{
    if (m_state == Idle || m_state == Draining)
        return;
    m_host.send(QByteArray(8, char(ZDLE)) + QByteArray(8, '\b'));
    closeFile(false);
    // Draining keeps claiming the sender's remaining bytes, up to 1 MiB or until a time-out, so
    // they do not appear on the terminal.
    m_drained = 0;
    m_state = Draining;
}

void Receiver::lineLost()
{
    if (m_state == Idle)
        return;
    closeFile(false);
    finish(QStringLiteral("ZMODEM transfer aborted: line lost"));
}

void Receiver::timeout()
{
    if (m_state == Idle)
        return;
    // A sender that never sends "OO" ends the session by silence.
    if (m_state == AfterFin) {
        finish(QStringLiteral("ZMODEM transfer ended"));
        return;
    }
    if (m_state == Draining) {
        finish(QStringLiteral("ZMODEM transfer aborted: cancelled by the user"));
        return;
    }
    // Each time-out without progress counts. An accepted ZDATA header, stored data and a newly
    // opened file reset the count.
    if (++m_retries > m_retryLimit) {
        abort(QStringLiteral("time-out"));
        return;
    }
    m_host.report(QStringLiteral("ZMODEM time-out, retry %1").arg(m_retries));
    m_state = SeekPad;
    // With a file open, the sender is asked to resume after the bytes stored so far. Otherwise the
    // last remembered header, if any, is repeated.
    if (m_fileOpen)
        sendHeader(ZRPOS, std::uint32_t(m_position));
    else if (!m_lastHeader.isEmpty())
        m_host.send(m_lastHeader);
}

// Returns whether the session goes on. False means the session was aborted, and callers then send
// no reply.
bool Receiver::error(const QString &what)
{
    ++m_errors;
    m_host.report(QStringLiteral("ZMODEM error %1: %2").arg(m_errors).arg(what));
    if (m_errors > m_errorLimit) {
        // A line that keeps sending headers without a transfer (an echo, a
        // stuck sender) must not start the next session by itself.
        m_requestStarts = false;
        abort(QStringLiteral("too many errors"));
        return false;
    }
    return true;
}

void Receiver::sendHeader(int type, std::uint32_t value, bool remember)
{
    const QByteArray h = hexHeader(type, value);
    // The remembered header is what timeout() and a ZNAK resend. Replies passed with remember
    // false are not kept.
    if (remember)
        m_lastHeader = h;
    m_host.send(h);
}

// The subpacket is checked with the CRC size of the header that announced it, since m_crc32 is
// left as that header set it.
void Receiver::expectSubpacket(int forType)
{
    m_subpacketOf = forType;
    m_data.clear();
    m_escape = false;
    m_state = Subpacket;
}

// Returns a data byte from 0 to 255, 0x100 plus the code for a frame end, -1 for a byte that
// carries nothing by itself, or -2 for an escape outside the accepted forms. Example: ZDLE then
// 0x58 gives 0x18.
int Receiver::decode(std::uint8_t c)
{
    if (m_escape) {
        // m_escape stays set, so the next byte is still read as escaped; byte() counts the run and
        // cancels at five.
        if (c == ZDLE) // a run of CANs: the sender is cancelling
            return -1;
        m_escape = false;
        switch (c) {
        case ZCRCE:
        case ZCRCG:
        case ZCRCQ:
        case ZCRCW:
            return 0x100 | c;
        case ZRUB0:
            return 0x7F;
        case ZRUB1:
            return 0xFF;
        default:
            if ((c & 0x60) == 0x40)
                return c ^ 0x40;
            return -2;
        }
    }
    if (c == ZDLE) {
        m_escape = true;
        return -1;
    }
    // Flow control characters inserted by the line are not data.
    if ((c & 0x7F) == XON || (c & 0x7F) == XOFF)
        return -1;
    return c;
}

void Receiver::byte(std::uint8_t c)
{
    // Five ZDLE bytes in a row end the session whatever the state. Any other byte, and each copied
    // run of data, resets the count.
    if (c == ZDLE) {
        if (++m_cans >= 5) {
            m_cans = 0;
            closeFile(false);
            finish(QStringLiteral("ZMODEM transfer cancelled by the sender"));
            return;
        }
    } else {
        m_cans = 0;
    }

    switch (m_state) {
    case Idle:
    case Draining: // taken whole in feed()
        break;
    // Two 'O' bytes end the session. A pad means the sender repeated its ZFIN, whose header is
    // parsed again and answered again.
    case AfterFin:
        // Other bytes ended the session in feed().
        if (c == 'O') {
            if (++m_finOs == 2)
                finish(QStringLiteral("ZMODEM transfer ended"));
        } else if ((c & 0x7F) == ZPAD) {
            m_state = SeekZdle;
        }
        break;
    case SeekPad:
        if ((c & 0x7F) == ZPAD)
            m_state = SeekZdle;
        else if (++m_garbage >= GarbagePerError) {
            // Each 4096 non-pad bytes since the last valid header count once, so long noise costs
            // one error per 4096 bytes.
            m_garbage = 0;
            // A sender puts its first header right after "rz\r"; text without
            // one was a device's own output that happened to contain it.
            if (!m_headerSeen)
                abort(QStringLiteral("no ZMODEM sender"));
            else
                error(QStringLiteral("garbage on the line"));
        }
        break;
    case SeekZdle:
        // Extra pads are skipped, so both the "**" of a hex header and the single pad of a binary
        // one work.
        if ((c & 0x7F) == ZPAD)
            break;
        m_state = c == ZDLE ? SeekFormat : SeekPad;
        break;
    case SeekFormat:
        if (c == ZHEX) {
            m_hexDigits = 0;
            m_state = HexHeader;
        } else if (c == ZBIN || c == ZBIN32) {
            m_crc32 = c == ZBIN32;
            // Example: ZBIN32 needs 5 + 4 = 9 decoded bytes, and ZBIN needs 5 + 2 = 7.
            m_need = 5 + (m_crc32 ? 4 : 2);
            m_have = 0;
            m_escape = false;
            m_state = BinHeader;
        } else {
            m_state = SeekPad;
        }
        break;
    case HexHeader: {
        const int v = hexValue(c & 0x7F);
        if (v < 0) {
            m_state = SeekPad;
            error(QStringLiteral("bad hex header"));
            break;
        }
        std::uint8_t &b = m_headerBytes[m_hexDigits / 2];
        b = (m_hexDigits % 2 == 0) ? std::uint8_t(v << 4) : std::uint8_t(b | v);
        if (++m_hexDigits == 14) {
            // Whatever the outcome, the parser goes back to seeking a pad; a header that announces
            // a subpacket overrides this state in header().
            m_state = SeekPad;
            if (crc16(m_headerBytes, 7) != 0) {
                error(QStringLiteral("header CRC error"));
                break;
            }
            // Hex headers carry CRC-16, and so do the subpackets that follow them.
            m_crc32 = false;
            header(m_headerBytes[0], m_headerBytes + 1);
        }
        break;
    }
    case BinHeader: {
        const int v = decode(c);
        if (v == -1)
            break;
        if (v < 0 || v > 0xFF) {
            m_state = SeekPad;
            error(QStringLiteral("bad binary header"));
            break;
        }
        m_headerBytes[m_have++] = std::uint8_t(v);
        if (m_have == m_need) {
            m_state = SeekPad;
            // The CRC-16 check tests for zero over data plus CRC; the CRC-32 check tests for the
            // residue.
            const bool ok = m_crc32 ? crc32(m_headerBytes, 9) == Crc32Residue : crc16(m_headerBytes, 7) == 0;
            if (!ok) {
                error(QStringLiteral("header CRC error"));
                break;
            }
            header(m_headerBytes[0], m_headerBytes + 1);
        }
        break;
    }
    case Subpacket: {
        const int v = decode(c);
        if (v == -1)
            break;
        // A bad escape, or data past MaxSubpacket, fails the subpacket the same way a CRC error
        // does.
        if (v == -2 || (v <= 0xFF && m_data.size() >= MaxSubpacket)) {
            subpacketDone(false);
            break;
        }
        if (v > 0xFF) {
            m_frameEnd = std::uint8_t(v);
            m_have = 0;
            m_need = m_crc32 ? 4 : 2;
            m_state = SubpacketCrc;
            break;
        }
        m_data.append(char(v));
        break;
    }
    case SubpacketCrc: {
        const int v = decode(c);
        if (v == -1)
            break;
        if (v < 0 || v > 0xFF) {
            subpacketDone(false);
            break;
        }
        m_crcBytes[m_have++] = std::uint8_t(v);
        if (m_have == m_need) {
            // The CRC covers the data and the frame end byte, the same bytes dataSubpacket covers.
            const auto *p = reinterpret_cast<const std::uint8_t *>(m_data.constData());
            const std::size_t n = std::size_t(m_data.size());
            bool ok;
            if (m_crc32) {
                std::uint32_t crc = crc32(p, n);
                crc = crc32(&m_frameEnd, 1, crc);
                ok = crc32(m_crcBytes, 4, crc) == Crc32Residue;
            } else {
                std::uint16_t crc = crc16(p, n);
                crc = crc16(&m_frameEnd, 1, crc);
                ok = crc16(m_crcBytes, 2, crc) == 0;
            }
            subpacketDone(ok);
        }
        break;
    }
    }
}

void Receiver::header(int type, const std::uint8_t *h)
{
    const std::uint32_t value = valueOf(h);
    m_garbage = 0;
    // Our own ZRINIT coming back from a device that echoes is no sign of a sender.
    if (type != ZRINIT)
        m_headerSeen = true;
    switch (type) {
    case ZRQINIT:
        // A sender repeats its request only when our answer was lost; a
        // stream of them must not keep the session alive for ever.
        if (++m_requests > 1 && !error(QStringLiteral("repeated ZRQINIT")))
            break;
        // While a file is open, a repeated request gets no answer.
        if (!m_fileOpen)
            sendHeader(ZRINIT, std::uint32_t(CANFDX | CANOVIO | CANFC32) << 24);
        break;
    case ZSINIT:
    case ZFILE:
    case ZCOMMAND:
    case ZSTDERR:
        expectSubpacket(type);
        break;
    case ZDATA:
        if (!m_fileOpen) {
            error(QStringLiteral("data without a file"));
            break;
        }
        // Example: with 8192 bytes stored, a ZDATA at 4096 counts as one error and a ZRPOS 8192 is
        // sent. Its data then passes as garbage until a ZDATA at 8192 arrives.
        if (value != std::uint32_t(m_position)) {
            if (error(QStringLiteral("data at %1, expected %2").arg(value).arg(m_position)))
                sendHeader(ZRPOS, std::uint32_t(m_position));
            break;
        }
        m_retries = 0;
        expectSubpacket(ZDATA);
        break;
    case ZEOF:
        // An end of file at another position was sent before our ZRPOS
        // arrived; the sender will come back to our position.
        if (m_fileOpen && value == std::uint32_t(m_position)) {
            closeFile(true);
            sendHeader(ZRINIT, std::uint32_t(CANFDX | CANOVIO | CANFC32) << 24);
        }
        break;
    case ZFIN:
        // A file still open at ZFIN was not ended by a matching ZEOF, and it is closed as
        // incomplete.
        closeFile(false);
        sendHeader(ZFIN, 0);
        m_finOs = 0;
        m_state = AfterFin;
        break;
    case ZCHALLENGE:
        // A challenge is answered by echoing its value.
        sendHeader(ZACK, value, false);
        break;
    case ZFREECNT:
        // Free space is reported as the largest value the header holds.
        sendHeader(ZACK, 0xFFFFFFFFu, false);
        break;
    case ZNAK:
        if (error(QStringLiteral("header refused by the sender")) && !m_lastHeader.isEmpty())
            m_host.send(m_lastHeader);
        break;
    case ZABORT:
    case ZFERR:
    case ZCAN:
        closeFile(false);
        sendHeader(ZFIN, 0, false);
        finish(QStringLiteral("ZMODEM transfer aborted by the sender"));
        break;
    default:
        error(QStringLiteral("unexpected frame %1").arg(type));
        break;
    }
}

void Receiver::subpacketDone(bool crcOk)
{
    m_state = SeekPad;
    const int of = m_subpacketOf;
    if (!crcOk) {
        if (!error(QStringLiteral("data CRC error at %1").arg(m_position)))
            return;
        // Data is asked for again from the last stored byte; other subpackets get a ZNAK.
        if (of == ZDATA)
            sendHeader(ZRPOS, std::uint32_t(m_position));
        else
            sendHeader(ZNAK, 0);
        return;
    }
    switch (of) {
    case ZSINIT:
        sendHeader(ZACK, 1, false);
        break;
    case ZFILE: {
        // Example: the subpacket "log.txt\0" followed by "1234 ..." gives name "log.txt" and size
        // 1234. With no digits after the NUL, or no NUL at all, the size stays -1.
        const qsizetype nul = m_data.indexOf('\0');
        const QByteArray name = nul < 0 ? m_data : m_data.left(nul);
        qint64 size = -1;
        if (nul >= 0) {
            qint64 v = 0;
            qsizetype i = nul + 1;
            // Digits stop being read once the value reaches 2^50, so v * 10 + 9 cannot overflow a
            // qint64.
            for (; i < m_data.size() && m_data[i] >= '0' && m_data[i] <= '9' && v < (qint64(1) << 50); ++i)
                v = v * 10 + (m_data[i] - '0');
            if (i > nul + 1)
                size = v;
        }
        // A file left open by an earlier ZFILE is closed as incomplete before the next one opens.
        closeFile(false);
        if (!m_host.openFile(name, size)) {
            abort(QStringLiteral("file cannot be created"));
            return;
        }
        m_fileOpen = true;
        m_position = 0;
        m_retries = 0;
        // The transfer always starts at byte 0; no partial file is resumed.
        sendHeader(ZRPOS, 0);
        break;
    }
    case ZDATA:
        // An empty subpacket writes nothing but is still handled as its frame end asks.
        if (!m_data.isEmpty() && !m_host.writeFile(m_data.constData(), m_data.size())) {
            abort(QStringLiteral("file write error"));
            return;
        }
        m_position += m_data.size();
        m_retries = 0;
        // ZCRCG means more data follows unacknowledged. ZCRCQ is acknowledged and reading goes on.
        // ZCRCW is acknowledged and the receiver waits for the next header. Any other end, such as
        // ZCRCE, just waits for the next header.
        switch (m_frameEnd) {
        case ZCRCG:
            expectSubpacket(ZDATA);
            break;
        case ZCRCQ:
            sendHeader(ZACK, std::uint32_t(m_position), false);
            expectSubpacket(ZDATA);
            break;
        case ZCRCW:
            sendHeader(ZACK, std::uint32_t(m_position), false);
            break;
        default:
            break;
        }
        break;
    case ZCOMMAND:
        // Remote commands are not run. Each one counts as an error and, if the session survives,
        // is answered with ZCOMPL 1.
        if (error(QStringLiteral("remote command refused")))
            sendHeader(ZCOMPL, 1, false);
        break;
    default:
        break;
    }
}

} // namespace zmodem
