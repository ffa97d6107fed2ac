// The stand-in list-view server registers itself as installers register
// local servers, and its proxy/stub as regsvr32 does, with the keys that the
// other cases write themselves.
#include "stand_in_engine.h"
#include "stand_in_server.h"

namespace quordakit_tests {
namespace {

// Runs both registrations for real and reads the registry back. Each case starts and ends with the
// server's keys removed, so no key from an earlier case can satisfy a check. One case starts the
// server as a child process and judges it by exit code and keys; the other loads the proxy DLL
// into the test process and calls its two registration exports.
const std::string kClassKey = std::string("CLSID\\") + kServerClsid;
const std::string kInterfaceKey = std::string("Interface\\") + kServerIid;
const std::string kProxyClassKey = std::string("CLSID\\") + kServerIid;

// The exit code of the stand-in server run with one switch.
DWORD runServer(const char *switchText) {
    // The quotes keep a folder name with spaces in one piece, since CreateProcessA gets no
    // separate application name and must find the program in the command line.
    std::string command = "\"" + programFolder() + kServerProgram + "\" " + switchText;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0xFFFFFFFF;
    // A server still running after 30 seconds yields STILL_ACTIVE (259), which matches none of the
    // expected codes.
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

class StandInServerRegistration : public ::testing::Test {
  protected:
    void SetUp() override { removeListViewServer(); }
    void TearDown() override { removeListViewServer(); }
};

TEST_F(StandInServerRegistration, RegServerAndUnregServer) {
    EXPECT_EQ(runServer("/RegServer"), 0u);
    EXPECT_EQ(classesValue(kClassKey + "\\LocalServer32"),
              "\"" + programFolder() + kServerProgram + "\"");
    // The dash and lower case here, against the slash and capitals below, show that both spellings
    // are accepted: an unknown switch would exit with 2.
    EXPECT_EQ(runServer("-unregserver"), 0u);
    EXPECT_FALSE(classesKeyExists(kClassKey));
    EXPECT_EQ(runServer("/UnregServer"), 0u) << "nothing left to remove is no failure";
    EXPECT_EQ(runServer("/Frobnicate"), 2u);
}

// NumMethods 13 says that SetListView, the last method, is method 12.
TEST_F(StandInServerRegistration, ProxyStubRegistersTheInterface) {
    HMODULE proxy = LoadLibraryA(kServerProxy);
    ASSERT_NE(proxy, nullptr);
    using Entry = HRESULT(STDAPICALLTYPE *)();
    // The step through void (*)() avoids GCC's warning about casting FARPROC straight to another
    // signature.
    const auto registerProxy = reinterpret_cast<Entry>(
        reinterpret_cast<void (*)()>(GetProcAddress(proxy, "DllRegisterServer")));
    const auto unregisterProxy = reinterpret_cast<Entry>(
        reinterpret_cast<void (*)()>(GetProcAddress(proxy, "DllUnregisterServer")));
    ASSERT_NE(registerProxy, nullptr);
    ASSERT_NE(unregisterProxy, nullptr);

    EXPECT_EQ(registerProxy(), S_OK);
    EXPECT_EQ(classesValue(kInterfaceKey + "\\NumMethods"), "13");
    // The proxy's class identifier is the interface's own, which is why kProxyClassKey is built
    // from kServerIid.
    EXPECT_EQ(classesValue(kInterfaceKey + "\\ProxyStubClsid32"), kServerIid);
    char path[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(proxy, path, sizeof path), 0u);
    EXPECT_EQ(classesValue(kProxyClassKey + "\\InProcServer32"), path);

    EXPECT_EQ(unregisterProxy(), S_OK);
    EXPECT_FALSE(classesKeyExists(kInterfaceKey));
    FreeLibrary(proxy);
}

} // namespace
} // namespace quordakit_tests
