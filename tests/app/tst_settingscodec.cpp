/*
 * Tests the setting scrambler. EncodeSetting moves each UTF-16 code up by 85 and drops any code
 * above 170. DecodeSetting moves each code down by 85 and drops codes below 85 or above 255. Table
 * rows pin single cases, and two sweeps cover the whole range at once.
 */
#include "app/SettingsCodec.h"

#include <QTest>

namespace {

// Builds a text from raw UTF-16 code units, so a row can give the exact codes a scrambled value
// must hold.
QString fromCodes(std::initializer_list<char16_t> codes)
{
    QString text;
    for (const char16_t code : codes)
        text.append(QChar(code));
    return text;
}

} // namespace

class TestSettingsCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void decodeUndoesEncodeForEveryCodeUpTo170();
    void nothingAbove170SurvivesEncoding();
};

void TestSettingsCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty text") << QString() << QString();
    // Each code moves up by 85: 'a' is 97 and becomes 182, and the 'D' of Duration is 68 and
    // becomes 153.
    QTest::newRow("abc gives codes 182 183 184") << QStringLiteral("abc") << fromCodes({182, 183, 184});
    QTest::newRow("the stored key's word")
        << QStringLiteral("Duration") << fromCodes({153, 202, 199, 182, 201, 190, 196, 195});
    QTest::newRow("code 0 becomes 85") << fromCodes({0}) << fromCodes({85});
    QTest::newRow("code 170 is the last that fits") << fromCodes({170}) << fromCodes({255});
    QTest::newRow("code 171 is left out") << fromCodes({171}) << QString();
    QTest::newRow("code 255 is left out") << fromCodes({255}) << QString();
    QTest::newRow("dropped code in the middle keeps the rest in order")
        << fromCodes({u'a', 200, u'b'}) << fromCodes({182, 183});
    QTest::newRow("letter above Latin-1 is left out") << QStringLiteral(u"a\u0100b") << fromCodes({182, 183});
    QTest::newRow("Chinese letter is left out") << QStringLiteral(u"\u674E1") << fromCodes({134});
    // The emoji is two UTF-16 units, both above 170, so both drop out. Only x (120 to 205) and y
    // (121 to 206) remain.
    QTest::newRow("character outside the BMP is left out whole")
        << QStringLiteral(u"x\U0001F600y") << fromCodes({205, 206});
    // '2' is 50 and becomes 135, and '-' is 45 and becomes 130.
    QTest::newRow("ISO date text") << QStringLiteral("2026-12-31")
                                   << fromCodes({135, 133, 135, 139, 130, 134, 135, 130, 136, 134});
}

void TestSettingsCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SettingsCodec::EncodeSetting(text), expected);
}

void TestSettingsCodec::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty text") << QString() << QString();
    QTest::newRow("codes 182 183 184 give abc") << fromCodes({182, 183, 184}) << QStringLiteral("abc");
    QTest::newRow("code 85 becomes 0") << fromCodes({85}) << fromCodes({0});
    QTest::newRow("code 255 becomes 170") << fromCodes({255}) << fromCodes({170});
    QTest::newRow("code 84 is left out") << fromCodes({84}) << QString();
    // Digits and the dash all lie below 85, so an unscrambled date decodes to nothing at all.
    QTest::newRow("plain ASCII below 85 is left out") << QStringLiteral("2026-12-31") << QString();
    QTest::newRow("letter above Latin-1 is left out") << fromCodes({182, 0x0100, 183}) << QStringLiteral("ab");
}

void TestSettingsCodec::decode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SettingsCodec::DecodeSetting(text), expected);
}

void TestSettingsCodec::decodeUndoesEncodeForEveryCodeUpTo170()
{
    QString all;
    for (char16_t code = 0; code <= 170; ++code)
        all.append(QChar(code));
    const QString encoded = SettingsCodec::EncodeSetting(all);
    // Equal sizes show that no code from 0 to 170 is dropped, before the round trip checks that
    // each one comes back unchanged.
    QCOMPARE(encoded.size(), all.size());
    QCOMPARE(SettingsCodec::DecodeSetting(encoded), all);
}

void TestSettingsCodec::nothingAbove170SurvivesEncoding()
{
    QString high;
    for (char16_t code = 171; code <= 255; ++code)
        high.append(QChar(code));
    QCOMPARE(SettingsCodec::EncodeSetting(high), QString());
}

QTEST_APPLESS_MAIN(TestSettingsCodec)
#include "tst_settingscodec.moc"
