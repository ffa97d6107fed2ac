// RegistryKey in the build tree's Wine prefix, on keys of the test's own.
#include "registry_key.h"
#include "stand_in_engine.h"

#include <cstring>
#include <string>

namespace {

using quordakit::RegistryKey;
using quordakit::RegistryString;

// The parent of kValueKey, so deleting this tree removes both keys.
constexpr char kTestKey[] = "Software\\QuordakitTests";
constexpr char kValueKey[] = "Software\\QuordakitTests\\Values";

// A key that exists but cannot be opened for reading counts as absent too.
bool keyExists(HKEY root, const char *path) {
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class RegistryKeyTest : public ::testing::Test {
  protected:
    // Clears both roots, since a failed case may have left keys under either. The results are
    // ignored because the keys are normally not there.
    void SetUp() override {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kTestKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    }
    // The same clearing serves afterwards, so no key outlives the last case.
    void TearDown() override { SetUp(); }
};

TEST_F(RegistryKeyTest, LocalMachineKeysAreOpenedNeverCreated) {
    RegistryKey key;
    EXPECT_EQ(key.open(HKEY_LOCAL_MACHINE, kValueKey), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kValueKey));
    // The parent is checked as well, because creating a nested path would also create the keys
    // above it.
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kTestKey));
}

TEST_F(RegistryKeyTest, KeysUnderOtherRootsAreCreated) {
    RegistryKey key;
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, kValueKey), ERROR_SUCCESS);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kValueKey));
    // Opens through an object that already holds a key, which must succeed just as the first open
    // did.
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, kValueKey), ERROR_SUCCESS) << "existing key";
    key.close();
    // A second close in a row must do no harm.
    key.close();
}

// The value's bytes as written, and what readString makes of them. "prior"
// is the text before the read, kept on every failure.
struct ReadCase {
    const char *what;
    // A std::string carries its own length, so the NULs inside or at the end of a case reach the
    // registry as they stand.
    std::string bytes;
    DWORD type;
    LSTATUS status;
    std::string text;
};

// The limit lies between 199 and 200 characters: 199 and a NUL make 200 bytes and are read, while
// 200 and a NUL make 201 and give ERROR_MORE_DATA. 200 bytes without a NUL are refused as well,
// since no room is left to end the text.
TEST_F(RegistryKeyTest, ReadStringTakesTheTextUpToItsNul) {
    const ReadCase cases[] = {
        {"a text and its NUL", std::string("C:\\engine\\Quorda.dll") + '\0', REG_SZ, ERROR_SUCCESS,
         "C:\\engine\\Quorda.dll"},
        {"199 bytes and the NUL", std::string(199, 'a') + '\0', REG_SZ, ERROR_SUCCESS,
         std::string(199, 'a')},
        {"200 bytes and the NUL", std::string(200, 'a') + '\0', REG_SZ, ERROR_MORE_DATA, "prior"},
        {"200 bytes without a NUL", std::string(200, 'a'), REG_SZ, ERROR_MORE_DATA, "prior"},
        {"a NUL inside", std::string("ab\0cd\0", 6), REG_SZ, ERROR_SUCCESS, "ab"},
        {"binary bytes without a NUL", "abc", REG_BINARY, ERROR_SUCCESS, "abc"},
        {"no bytes", "", REG_SZ, ERROR_SUCCESS, ""},
    };
    RegistryKey key;
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, kValueKey), ERROR_SUCCESS);
    HKEY writer;
    // Values are written through a separate handle with full access, so the key under test is used
    // for reading alone.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kValueKey, 0, KEY_ALL_ACCESS, &writer),
              ERROR_SUCCESS);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(quordakit_tests::setRegistryValue(writer, "value", c.bytes, c.type),
                  ERROR_SUCCESS);
        RegistryString text{};
        // The earlier text also shows that a successful read ends its own: "abc" must not come
        // back as "abcor", nor an empty value as "prior".
        std::strcpy(text.data(), "prior");
        EXPECT_EQ(key.readString("value", text), c.status);
        EXPECT_EQ(std::string(text.data()), c.text);
    }
    RegistryString text{};
    std::strcpy(text.data(), "prior");
    EXPECT_EQ(key.readString("missing", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(std::string(text.data()), "prior");
    RegCloseKey(writer);
}

} // namespace
