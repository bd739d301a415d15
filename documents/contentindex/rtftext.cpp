/*
 * Turns the bytes of an RTF document into plain text in one forward pass, without building a tree
 * of it. Reader::run() walks the input and keeps a stack with one state per open group, so that
 * closing a brace brings back the outer group's settings. A backslash goes to control(), which
 * hands letters to word_() and anything else to symbol(). Whatever becomes output passes through
 * character(), the one place that decides whether it is kept. A Reader is made for a single run,
 * as its position, stack and output are not reset.
 */
#include "documents/contentindex/rtftext.h"

#include "documents/contentindex/plaintext.h"

#include <QSet>
#include <vector>

namespace rtftext {

namespace {

// Groups that hold no text of the document.
bool skippedDestination(QByteArrayView word)
{
    // Names match exactly, case included. "fldinst" is listed but "fldrslt" is not, so a field
    // loses its instruction and keeps the result a reader would see.
    static const QSet<QByteArray> words = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "objdata", "themedata", "datastore",
        "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "mmathPr",
        "fldinst", "filetbl", "revtbl", "pgdsctbl", "bkmkstart", "bkmkend", "shppict", "nonshppict",
        "template", "falt", "panose", "passwordhash", "wgrffmtfilter", "xmlopen", "listpicture",
    };
    return words.contains(word.toByteArray());
}

// State that RTF scopes to a pair of braces. A new group starts as a copy of the one around it, so
// a skipped group silences all groups nested in it.
struct Group
{
    bool skip = false;
    int unicodeSkip = 1; // characters that stand in for each \uN
};

class Reader
{
public:
    explicit Reader(const QByteArray &rtf) : m_in(rtf) {}

    QString run()
    {
        // A base entry for text outside any brace. The check at '}' never pops it, so group() has
        // an element to return even with surplus closing braces.
        m_groups.push_back({});
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                m_groups.push_back(m_groups.back());
                break;
            case '}':
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                character(c < 0 ? byteChar(static_cast<unsigned char>(c)) : QChar(QLatin1Char(c)));
            }
        }
        return m_out;
    }

private:
    Group &group() { return m_groups.back(); }

    void character(QChar c)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (!group().skip)
            m_out.append(c);
    }

    QChar byteChar(unsigned char byte) const
    {
        return m_codePage == 1250 ? plaintext::fromCp1250(byte) : QChar(char16_t(byte));
    }

    // Called with m_pos just past the backslash. A letter starts a control word with an optional
    // signed number; any other character is a one-character symbol. A backslash that ends the
    // input gives nothing.
    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        const QByteArrayView word(m_in.constData() + start, m_pos - start);
        bool hasNumber = false;
        long number = 0;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
            hasNumber = true;
            // Capped at each digit, so a long run of digits cannot overflow: the largest
            // intermediate value is 1000000 * 10 + 9.
            number = std::min(number * 10 + (m_in[m_pos] - '0'), 1000000L);
            ++m_pos;
        }
        if (negative)
            number = -number;
        // One space ends a control word and belongs to it. A second space is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        word_(word, hasNumber, number);
    }

    void word_(QByteArrayView word, bool hasNumber, long number)
    {
        // The first control word after \* names the destination. The flag is cleared here so that
        // it affects this group alone.
        if (m_starredGroup) {
            m_starredGroup = false;
            // An optional destination this reader does not know: none holds text it needs.
            group().skip = true;
            return;
        }
        if (skippedDestination(word)) {
            group().skip = true;
        } else if (word == "par" || word == "line" || word == "row" || word == "sect" || word == "page") {
            character(QLatin1Char('\n'));
        } else if (word == "tab" || word == "cell") {
            character(QLatin1Char('\t'));
        } else if (word == "u" && hasNumber) {
            const char16_t code = char16_t(number < 0 ? number + 65536 : number);
            m_pendingSkip = 0;
            character(QChar(code));
            m_pendingSkip = group().unicodeSkip;
        } else if (word == "uc" && hasNumber) {
            group().unicodeSkip = int(std::max(0L, number));
        } else if (word == "ansicpg" && hasNumber) {
            m_codePage = int(number);
        } else if (word == "emdash") {
            character(QChar(0x2014));
        } else if (word == "endash") {
            character(QChar(0x2013));
        } else if (word == "bullet") {
            character(QChar(0x2022));
        } else if (word == "lquote" || word == "rquote") {
            character(QLatin1Char('\''));
        } else if (word == "ldblquote" || word == "rdblquote") {
            character(QLatin1Char('"'));
        }
    }

    void symbol(char c)
    {
        switch (c) {
        case '\'': {
            if (m_pos + 2 > m_in.size())
                return;
            bool ok = false;
            // Both bytes are consumed even when they are not hex digits; then nothing is added.
            const int byte = QByteArray(m_in.constData() + m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            if (ok)
                character(byteChar(static_cast<unsigned char>(byte)));
            return;
        }
        case '*':
            m_starredGroup = true;
            return;
        case '~':
            character(QChar(0x00A0));
            return;
        case '_':
            character(QLatin1Char('-'));
            return;
        case '-':
            return; // an optional hyphen
        case '\r':
        case '\n':
            character(QLatin1Char('\n'));
            return;
        default:
            character(QLatin1Char(c)); // \\ \{ \} and the rest stand for themselves
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // A reference, not a copy: the bytes must outlive the Reader.
    const QByteArray &m_in;
    qsizetype m_pos = 0;
    std::vector<Group> m_groups;
    QString m_out;
    int m_codePage = 1250;
    int m_pendingSkip = 0;
    bool m_starredGroup = false;
};

}

QString extract(const QByteArray &rtf)
{
    return Reader(rtf).run();
}

}
