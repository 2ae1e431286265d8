// Windows-1251 to UTF-8: checked against the system's own converter, not
// against a second copy of the table.
#include "base/rules/cp1251.h"

#include <QSet>
#include <QStringDecoder>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <iconv.h>
#endif

using namespace kelda;

namespace {

// The character the system's own CP1251 converter gives one byte (glibc's
// iconv, or Windows' code page 1251); 0 when it has none.
#ifdef Q_OS_WIN
char32_t systemCp1251(unsigned char byte)
{
    const char in[1] = {char(byte)};
    wchar_t out[2] = {};
    const int n = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, in, 1, out, 2);
    return n == 1 ? char32_t(out[0]) : 0;
}
#else
char32_t systemCp1251(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    if (cd == iconv_t(-1))
        return 0;
    char in[1] = {char(byte)};
    char32_t out = 0;
    char *inp = in;
    char *outp = reinterpret_cast<char *>(&out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    return done == size_t(-1) ? 0 : out;
}
#endif

} // namespace

class ReencodingTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteAgainstTheSystemConverter()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QByteArray utf8 = cp1251ToUtf8(all);

        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(utf8);
        QVERIFY(!decoder.hasError());
        const QList<uint> chars = text.toUcs4();
        QCOMPARE(chars.size(), 256);

        // Below 0x80 every byte stays itself, so the ASCII prefix is unchanged.
        QCOMPARE(utf8.left(128), all.left(128));
        QSet<uint> seen;
        for (int b = 0x80; b < 256; ++b) {
            const uint c = chars[b];
            const char32_t expected = b == 0x98 ? U'\u0098' : systemCp1251(uchar(b));
            QVERIFY2(expected != 0, qPrintable(QString::number(b, 16)));
            QVERIFY2(c == uint(expected), qPrintable(QStringLiteral("byte %1 gave U+%2, expected U+%3")
                                                        .arg(b, 2, 16).arg(c, 4, 16).arg(uint(expected), 4, 16)));
            seen.insert(c);
        }
        QCOMPARE(seen.size(), 128); // no two bytes share a character

        // Letters a reader knows by sight.
        QCOMPARE(cp1251ToUtf8("\xcf\xf0\xe8\xe2\xe5\xf2"), QByteArray("Привет"));
        QCOMPARE(cp1251ToUtf8("\xc0\xff\xa8\xb8\xb9\x88"), QByteArray("АяЁё№€"));
    }

    void linesAndAsciiStay()
    {
        const QByteArray source("int a = 1; // \xf1\xf7\xe5\xf2\r\n\n\rend\x98", 26);
        const QByteArray out = cp1251ToUtf8(source);
        QCOMPARE(out.count('\n'), source.count('\n'));
        QCOMPARE(out.count('\r'), source.count('\r'));
        QVERIFY(out.startsWith("int a = 1; // счет\r\n\n\rend"));
        QVERIFY(out.endsWith("\xc2\x98"));
        QCOMPARE(cp1251ToUtf8(QByteArray()), QByteArray());
    }

    // Converting twice, or converting UTF-8, turns each Cyrillic letter into
    // two wrong characters; nothing refuses it.
    void convertingAgainMangles()
    {
        const QByteArray once = cp1251ToUtf8("\xcf\xf0\xe8");
        const QByteArray twice = cp1251ToUtf8(once);
        QCOMPARE(QString::fromUtf8(once).size(), 3);
        QCOMPARE(QString::fromUtf8(twice).size(), 6);
        QCOMPARE(twice, QByteArray("РџСЂРё"));
    }
};

QTEST_APPLESS_MAIN(ReencodingTest)
#include "test_reencoding.moc"
