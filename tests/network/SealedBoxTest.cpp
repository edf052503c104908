/*
 * Checks the sealed file format from outside: sealing and opening with a secret, then damage to
 * the bytes, then forged headers. Each test seals a small text and works on copies of the result.
 * Failures are told apart by status code, since the caller has to distinguish a damaged file from
 * a foreign or newer one.
 */
#include <gtest/gtest.h>

#include "platform/cloud/SealedBox.h"

namespace {

using talvenor::engine::StoreStatusCode;
using talvenor::platform::SealedBox;

// The cheapest cost the format allows keeps the suite fast; the game seals at a higher one.
const SealedBox kBox(1, SealedBox::kMinMemKiB);

TEST(SealedBoxTest, OpensWithTheSecretItWasSealedWithAndHidesThePlainText) {
    const std::string plain = "{\"passcode\":4321,\"values\":\"the whole game\"}";
    // The secret has the shape of an ID and a passcode joined by a newline.
    auto sealed = kBox.Seal(plain, "jc5e8a1234\n4321");
    ASSERT_TRUE(sealed);
    // The cipher text is as long as the plain text, so nothing is padded.
    EXPECT_EQ(sealed->size(), SealedBox::kHeaderBytes + SealedBox::kMacBytes + plain.size());
    EXPECT_EQ(sealed->find("4321"), std::string::npos);
    EXPECT_EQ(sealed->find("whole game"), std::string::npos);
    auto opened = kBox.Open(*sealed, "jc5e8a1234\n4321");
    ASSERT_TRUE(opened.status.ok()) << opened.status.message;
    EXPECT_EQ(opened.plain, plain);
    // A fresh salt and nonce each time: the same file never seals to the same bytes.
    EXPECT_NE(*kBox.Seal(plain, "jc5e8a1234\n4321"), *sealed);
}

TEST(SealedBoxTest, AWrongSecretAndEveryChangedByteFailAlike) {
    const std::string plain(300, 'x');
    const std::string sealed = *kBox.Seal(plain, "secret");
    // A wrong secret gives the same code as a damaged file; the two cannot be told apart.
    EXPECT_EQ(kBox.Open(sealed, "secreT").status.code, StoreStatusCode::Damaged);
    // One byte in each field after the magic and version: salt, nonce, tag, cipher text.
    for (size_t at : {size_t{20}, size_t{35}, size_t{36}, size_t{59}, size_t{60}, size_t{75},
                      size_t{76}, sealed.size() - 1}) {
        std::string bad = sealed;
        bad[at] ^= 0x01;
        EXPECT_EQ(kBox.Open(bad, "secret").status.code, StoreStatusCode::Damaged) << at;
    }
    // The cuts leave nothing, the first 8 bytes, a header one byte short, a tag one byte short,
    // and a box without its last byte.
    for (size_t keep : {size_t{0}, size_t{8}, size_t{59}, size_t{75}, sealed.size() - 1}) {
        const auto code = kBox.Open(sealed.substr(0, keep), "secret").status.code;
        EXPECT_TRUE(code == StoreStatusCode::Damaged || code == StoreStatusCode::NotOurs) << keep;
    }
}

TEST(SealedBoxTest, TheHeaderIsCheckedBeforeAnyKeyIsDerived) {
    const std::string sealed = *kBox.Seal("game", "secret");
    // Overwrites bytes in a copy of a good box, keeping its length, so only the named field is
    // wrong.
    auto with = [&](size_t at, std::string bytes) {
        std::string s = sealed;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        StoreStatusCode code;
    };
    // The numbers are stored highest byte first: 00 00 03 e8 is 3 * 256 + 232 = 1000 passes. Those
    // strings need an explicit length, because a literal starting with a zero byte would otherwise
    // be empty and change nothing.
    const Case cases[] = {
        {"another kind of file", with(0, "{\"format"), StoreStatusCode::NotOurs},
        {"newer format", with(8, "\x02"), StoreStatusCode::NewerVersion},
        {"unknown algorithm", with(9, "\x07"), StoreStatusCode::Damaged},
        {"no passes", with(12, std::string("\0\0\0\0", 4)), StoreStatusCode::Damaged},
        {"a thousand passes", with(12, std::string("\0\0\x03\xe8", 4)), StoreStatusCode::Damaged},
        {"four gigabytes of memory", with(16, "\xff\xff\xff\xff"), StoreStatusCode::Damaged},
    };
    for (const Case& c : cases) {
        SealedBox::Header h;
        EXPECT_EQ(SealedBox::ParseHeader(c.bytes, h).code, c.code) << c.name;
        // Open must pass on the header's own code; NotOurs and NewerVersion would be lost if a
        // failed decryption were reported instead.
        EXPECT_EQ(kBox.Open(c.bytes, "secret").status.code, c.code) << c.name;
    }
}

}  // namespace
