// The dial simulator, read from outside while a host calls quordakit on the
// stand-ins: after each of the thirteen calls it shows exactly what the
// stand-ins received; it can start late, stop and start again without the
// stand-ins noticing; and its picture of its window is a real image. The
// program runs under code page 932 on an Xvfb display.
#include "list_view_fixture.h"
#include "simulator_window.h"

extern "C" {
#include "sim_report.h"
#include "simulator_controls.h"
}

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace quordakit_tests {
namespace {

using dial_sim_tests::SimulatorProcess;

// The window has each part twice, once for each state, so a test can also check that a call for
// one state leaves the other as it was.
int state(bool shifted, SimStatePart part) {
    return SIM_STATE_CONTROL(shifted ? 1 : 0, part);
}

// Shift_JIS texts and how they read.
const char kReady[] = "\x8f\x80\x94\xf5\x8a\xae\x97\xb9";   // 準備完了
const char kPlay[] = "\x8d\xc4\x90\xb6";                    // 再生
const char kMenu[] = "\x83\x81\x83\x6a\x83\x85\x81\x5b";    // メニュー
const char kShifted[] = "\x83\x56\x83\x74\x83\x67\x92\x86"; // シフト中
const char kTracks[] = "\x8b\xc8\x96\xda";                  // 曲目
// 38 bytes: "ダイヤルを回して次の曲を選んでください"
const char kLong[] = "\x83\x5f\x83\x43\x83\x84\x83\x8b\x82\xf0\x89\xf1\x82\xb5\x82\xc4\x8e\x9f"
                     "\x82\xcc\x8b\xc8\x82\xf0\x91\x49\x82\xf1\x82\xc5\x82\xad\x82\xbe\x82\xb3"
                     "\x82\xa2";
// Nineteen characters of two bytes each. A cut at 31 bytes leaves fifteen whole ones and the first
// byte of the sixteenth.
const std::string kLongRead = "ダイヤルを回して次の曲を選んでください";
// Cut at 31 bytes: the character at bytes 30-31 becomes a space.
const std::string kLongCutRead = "ダイヤルを回して次の曲を選んで ";
// One byte to a character, so a cut at 31 splits nothing: it ends after the word "cut" and no
// space is put in.
const std::string kForty = "Forty bytes of plain ASCII, cut at 31 by";

// The first number of an item is expected only in the status-window form, as "param 0: 7". The
// last numbers take in a negative value, the largest int32_t and zero.
const ListItemRecord kItems[] = {
    {7, "Overture", 1, -1}, {8, kLong, 2, 0x7fffffff}, {9, kForty.c_str(), 3, 0}};

// Adds a simulator process to the list-view fixture. SetUp does not start it, so that a test can
// make calls before it runs, and each test calls start itself.
class DialSimulatorTest : public ListViewTest {
  protected:
    void SetUp() override {
        ListViewTest::SetUp();
        // The expected texts hold only if the bytes are read in this code page. A fatal failure
        // here skips the test's body, so a wrong locale shows as one clear message and not as many
        // wrong texts.
        ASSERT_EQ(GetACP(), 932u) << "the test runs under LC_ALL=ja_JP.UTF-8";
    }
    void TearDown() override {
        // An assertion may have ended the test with the simulator still running. After a stop or
        // an earlier kill this does nothing.
        simulator.kill();
        ListViewTest::TearDown();
    }

    // The names of the engine's entry points called, in order, from the journal.
    std::vector<std::string> engineCalls() const {
        std::vector<std::string> calls;
        for (const auto &line : journal()) {
            // In a line that begins "client 1: TqGetVersion(", the match is at 8 and the bracket
            // at 22, so the name starts at 10 and is 22 - 8 - 2 = 12 long. Lines without both
            // marks are passed over.
            const auto start = line.find(": Tq");
            if (line.rfind("client ", 0) == 0 && start != std::string::npos)
                calls.push_back(line.substr(start + 2, line.find('(', start) - start - 2));
        }
        return calls;
    }

    SimulatorProcess simulator;
};

// What one call shows: the controls' texts, and the lists' lines.
struct Shown {
    int control;
    std::string text;
};
// An empty set of lines demands an empty list box. To leave a list unchecked, leave it out of the
// step.
struct ShownList {
    int control;
    std::vector<std::string> lines;
};

// One row of the table: a call and what must be on show after it. make gives nonzero for success,
// whatever the call itself returns, and takes the handle by reference because the Quorda_Open row
// fills it in for the rows that follow.
struct Step {
    const char *call;
    std::function<int32_t(QuordakitExports &, QuordaHandle *&)> make;
    std::vector<Shown> texts;
    std::vector<ShownList> lists;
    std::size_t events; // the reports it makes
};

// Makes the calls in order on one client, so the rows cannot be moved freely: they need the handle
// from the open, and some check that a text from an earlier row is still there. The controls are
// read straight after each call with no wait, so a report has to be on show by the time its call
// returns.
TEST_F(DialSimulatorTest, ShowsWhatEachOfTheThirteenCallsSent) {
    ASSERT_TRUE(simulator.start());
    // Under this version the unshifted list is expected in the list-view server's form. Under
    // 0x00030000, in the test that starts the simulator late, it is expected in the engine's.
    setEngineVersion(0x00050002);
    QuordaHandle *dial = nullptr;
    const std::vector<Step> steps = {
        {"Quorda_RegisterMessage",
         [](auto &q, auto &) { return int32_t(q.RegisterMessage() != 0); },
         {{SIM_VERSION, "Engine version: not reported"}},
         {{SIM_CLIENTS, {}}},
         0},
        {"Quorda_Open",
         [](auto &q, auto &handle) {
             handle = q.Open(0x1234);
             return int32_t(handle != nullptr);
         },
         {{state(false, SIM_STATUS_TEXT), "Initializing.."},
          {state(false, SIM_LABEL1), "NONE"},
          {state(false, SIM_LABEL3), "NONE"},
          {state(false, SIM_GUIDE_FROM), "Guide from client 1"},
          {SIM_CODE_PAGE, "Texts in code page 932"},
          {SIM_VERSION, "Engine version 0x00050002 (major 5)"}},
         {{SIM_CLIENTS, {"client 1: open, openParam 0x00001234"}}},
         3}, // the open, its initial guide, and the version that quordakit asks for
        {"Quorda_GetVersion",
         [](auto &q, auto &handle) {
             // Changed just before the call, so that the new text can come only from this call's
             // report and not from the version already asked for at the open.
             setEngineVersion(0x00050003);
             uint32_t version = 0;
             return q.GetVersion(handle, &version);
         },
         {{SIM_VERSION, "Engine version 0x00050003 (major 5)"}},
         {},
         1},
        {"Quorda_GetLastErrorCode",
         [](auto &q, auto &handle) { return int32_t(q.GetLastErrorCode(handle) == 0); },
         {},
         {},
         0},
        {"Quorda_SetGuideState",
         [](auto &q, auto &handle) {
             // The null label has to read "(null)". The next row passes an empty label, which has
             // to stay empty, so the two are told apart.
             return q.SetGuideState(handle, kReady, kPlay, nullptr, kMenu);
         },
         {{state(false, SIM_STATUS_TEXT), "準備完了"},
          {state(false, SIM_LABEL1), "再生"},
          {state(false, SIM_LABEL2), "(null)"},
          {state(false, SIM_LABEL3), "メニュー"},
          {state(true, SIM_STATUS_TEXT), ""}},
         {},
         1},
        {"Quorda_SetShiftGuideState",
         [](auto &q, auto &handle) {
             return q.SetShiftGuideState(handle, kShifted, "Back", "", "Exit");
         },
         {{state(true, SIM_STATUS_TEXT), "シフト中"},
          {state(true, SIM_LABEL1), "Back"},
          {state(true, SIM_LABEL2), ""},
          {state(true, SIM_LABEL3), "Exit"},
          {state(true, SIM_GUIDE_FROM), "Guide from client 1"},
          {state(false, SIM_STATUS_TEXT), "準備完了"}},
         {},
         1},
        {"Quorda_SetListViewState",
         [](auto &q, auto &handle) {
             // In this form a text is cut to 31 bytes and the length shown is the one after the
             // cut: 38 and 40 both become 31, while "Overture" keeps its 8.
             return q.SetListViewState(handle, kTracks, kItems, 3, 11, -22, 33, 44);
         },
         {{state(false, SIM_LIST_TITLE), "曲目"},
          {state(false, SIM_LIST_FORM),
           "List-view server, client 1: 3 items, params 11 -22 33 44"}},
         {{state(false, SIM_LIST_ITEMS),
           {"Overture\t1\t-1\t8 bytes", kLongCutRead + "\t2\t2147483647\t31 bytes",
            kForty.substr(0, 31) + "\t3\t0\t31 bytes"}}},
         1},
        {"Quorda_SetShiftListViewState",
         [](auto &q, auto &handle) {
             // Only two of the three items are passed, so the forty-byte one must not appear. In
             // this form the long text arrives whole, with 38 bytes, and each line ends with the
             // item's first number.
             return q.SetShiftListViewState(handle, "Shifted list", kItems, 2, 1, 2, 3, 4);
         },
         {{state(true, SIM_LIST_TITLE), "Shifted list"},
          {state(true, SIM_LIST_FORM),
           "Engine, status-window form, client 1: 2 items, params 1 2 3 4"},
          {state(false, SIM_LIST_TITLE), "曲目"}},
         {{state(true, SIM_LIST_ITEMS),
           {"Overture\t1\t-1\t8 bytes\tparam 0: 7",
            kLongRead + "\t2\t2147483647\t38 bytes\tparam 0: 8"}}},
         1},
        {"Quorda_ChangeListViewStateDefaultItemNumber",
         [](auto &q, auto &handle) { return q.ChangeListViewStateDefaultItemNumber(handle, 2); },
         {{state(false, SIM_DEFAULT_ITEM), "Default item: 2 (client 1)"},
          {state(true, SIM_DEFAULT_ITEM), "Default item: not set"}},
         {},
         1},
        {"Quorda_SetLauncherState",
         [](auto &q, auto &handle) { return q.SetLauncherState(handle); },
         {{SIM_LAUNCHER, "Launcher: entered 1 time (client 1)"}},
         {},
         1},
        {"Quorda_EnableModalDlgEmulation",
         [](auto &q, auto &handle) { return q.EnableModalDlgEmulation(handle, 1); },
         {{SIM_MODAL_DIALOG, "Modal-dialog emulation: 1 (client 1)"},
          {SIM_CANCEL_BUTTON, "Cancel-button event: not set"}},
         {},
         1},
        {"Quorda_EnableCancelButtonEvent",
         [](auto &q, auto &handle) { return q.EnableCancelButtonEvent(handle, -5); },
         {{SIM_CANCEL_BUTTON, "Cancel-button event: -5 (client 1)"}},
         {},
         1},
        {"Quorda_Close",
         [](auto &q, auto &handle) { return q.Close(handle); },
         {{state(false, SIM_STATUS_TEXT), "準備完了"}},
         {{SIM_CLIENTS, {"client 1: closed"}}},
         1},
    };
    ASSERT_EQ(steps.size(), 13u);
    std::size_t events = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.call);
        const std::size_t journalled = journal().size();
        // Fatal, because the later rows need the handle and the state that this call leaves.
        ASSERT_NE(step.make(api, dial), 0);
        events += step.events;
        for (const Shown &shown : step.texts)
            EXPECT_EQ(simulator.text(shown.control), shown.text) << "control " << shown.control;
        for (const ShownList &shown : step.lists)
            EXPECT_EQ(simulator.lines(shown.control), shown.lines) << "control " << shown.control;
        // The event list is never emptied, so the running total is compared: 3 after the open, 4
        // after the version, still 4 after the error code, and 13 at the end.
        EXPECT_EQ(simulator.lines(SIM_EVENTS).size(), events);
        // Holds both ways: a call that makes a report must add to the journal, and one that makes
        // none, such as Quorda_GetLastErrorCode, must add nothing.
        EXPECT_EQ(journal().size() > journalled, step.events > 0) << "the journal as before";
    }

    // The journal decodes the texts beside their bytes, in the code page sent.
    const auto lines = journal();
    // Compares only the end of a line, so what comes before the texts does not matter. The size
    // test keeps the subtraction from wrapping round on a line shorter than the wanted end.
    const auto has = [&](const std::string &end) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
            return line.size() >= end.size() &&
                   line.compare(line.size() - end.size(), end.size(), end) == 0;
        });
    };
    // The second item as it went to the list-view server, cut, and then as it went to the engine,
    // whole and with its first number, 8, in front.
    EXPECT_TRUE(has("[0x00000002 | 0x7fffffff] = cp932 \"" + kLongCutRead + "\""));
    EXPECT_TRUE(has("[0x00000008 | 0x00000002 | 0x7fffffff] = cp932 \"" + kLongRead + "\""));
    // Bytes that are printable ASCII stand as themselves: the 6a in the menu text shows as "j" and
    // its last byte, 5b, as "[", so the "]" after it closes the whole group.
    EXPECT_TRUE(has("[\\x8d\\xc4\\x90\\xb6 | (null) | \\x83\\x81\\x83j\\x83\\x85\\x81[] = cp932 "
                    "\"準備完了\" [再生 | (null) | メニュー]"));
}

// A failed call is an event and changes nothing shown.
TEST_F(DialSimulatorTest, AFailedCallChangesNothingShown) {
    ASSERT_TRUE(simulator.start());
    QuordaHandle *dial = api.Open(0);
    ASSERT_NE(dial, nullptr);
    ASSERT_EQ(api.SetGuideState(dial, "Shown", "a", "b", "c"), 1);
    // Makes the engine's entry point behind the guide refuse from here on. The first guide went
    // through before this, so there is a text on show that a wrong update would replace.
    setOption("QUORDA_SIM_FAIL", "TqChangeStatusWindow");
    EXPECT_EQ(api.SetGuideState(dial, "Refused", "a", "b", "c"), 0);
    setOption("QUORDA_SIM_FAIL", nullptr);
    EXPECT_EQ(simulator.text(state(false, SIM_STATUS_TEXT)), "Shown");
    const auto events = simulator.lines(SIM_EVENTS);
    // back() on an empty vector is undefined, so the test has to end here if there are no events.
    ASSERT_FALSE(events.empty());
    // The event carries the refused call's result, 0, while the status text is still the one from
    // the first guide.
    EXPECT_EQ(events.back(), "client 1: guide, normal state = 0");
    EXPECT_EQ(api.Close(dial), 1);
}

// The simulator comes and goes while the host works on: every call still
// succeeds and reaches the journal, and the simulator shows what arrived
// while it ran.
TEST_F(DialSimulatorTest, StartsLateStopsAndStartsAgainWhileTheStandInsWorkOn) {
    // With this version the list goes out through TqChangeStatusWindow, as the guide does, which
    // is why that name stands twice in a row in the calls expected at the end.
    setEngineVersion(0x00030000);
    static const ListItemRecord items[] = {{0, "One", 1, 0}, {0, kLong, 2, 0}};
    QuordaHandle *dial = api.Open(0);
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(api.SetGuideState(dial, "Before", "a", "b", "c"), 1);

    ASSERT_TRUE(simulator.start());
    // start returns only after the simulator has answered a ping, so this is what a running
    // simulator shows, not a window still being set up. The guide "Before" is not sent again.
    EXPECT_EQ(simulator.text(state(false, SIM_GUIDE_FROM)), "No guide yet");
    EXPECT_EQ(api.SetListViewState(dial, "Engine's list", items, 2, 0, 0, 0, 0), 1);
    EXPECT_EQ(simulator.text(state(false, SIM_LIST_FORM)),
              "Engine, status-window form, client 1: 2 items, params 0 0 0 0");
    EXPECT_EQ(simulator.lines(state(false, SIM_LIST_ITEMS)),
              (std::vector<std::string>{"One\t1\t0\t3 bytes\tparam 0: 0",
                                        kLongRead + "\t2\t0\t38 bytes\tparam 0: 0"}));

    // Closed in the ordinary way here, and killed further down, so both a simulator that takes its
    // leave and one that vanishes are covered.
    ASSERT_TRUE(simulator.stop());
    EXPECT_EQ(api.SetShiftGuideState(dial, "While stopped", "a", "b", "c"), 1);
    EXPECT_EQ(api.SetLauncherState(dial), 1);

    ASSERT_TRUE(simulator.start());
    EXPECT_EQ(api.EnableModalDlgEmulation(dial, 0), 1);
    EXPECT_EQ(simulator.text(SIM_MODAL_DIALOG), "Modal-dialog emulation: 0 (client 1)");
    // A new process knows nothing of the launcher and shifted guide calls made while none was
    // running, though both returned 1.
    EXPECT_EQ(simulator.text(SIM_LAUNCHER), "Launcher: not entered");
    EXPECT_EQ(simulator.text(state(true, SIM_GUIDE_FROM)), "No guide yet");

    simulator.kill();
    EXPECT_EQ(api.ChangeListViewStateDefaultItemNumber(dial, 1), 1);
    EXPECT_EQ(api.Close(dial), 1);

    // Opening gives two engine calls and the seven other host calls one each, nine in all, whether
    // or not a simulator was there to see them.
    EXPECT_EQ(engineCalls(),
              (std::vector<std::string>{"TqOpenQuorda", "TqGetVersion", "TqChangeStatusWindow",
                                        "TqChangeStatusWindow", "TqChangeStatusWindowOnShift",
                                        "TqMoveToLaunchState", "TqEnableModalDlgEmulation",
                                        "TqChangeListViewDefaultItem", "TqCloseQuorda"}));
}

// A BMP file's size, its colours, and its pixels from the top row down.
struct Picture {
    int32_t width = 0, height = 0;
    std::set<uint32_t> colours;
    std::vector<uint32_t> pixels;
    // Does not check its arguments, so a caller has to compare them with width and height first. A
    // colour is 0xRRGGBB and row 0 is the top one.
    uint32_t at(int32_t x, int32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// Gives a picture of width 0 without pixels for a file that is missing, too short or not a 24-bit
// bottom-up BMP. The tests notice this when they compare the width with the window's.
Picture readBitmap(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    Picture picture;
    BITMAPFILEHEADER header;
    BITMAPINFOHEADER info;
    if (bytes.size() < sizeof header + sizeof info)
        return picture;
    // Copied out, since the bytes in the vector need not be aligned for these structs.
    std::memcpy(&header, bytes.data(), sizeof header);
    std::memcpy(&info, bytes.data() + sizeof header, sizeof info);
    // A negative height would mean rows stored from the top down, which the flip below does not
    // handle.
    if (header.bfType != 0x4D42 || info.biBitCount != 24 || info.biWidth <= 0 || info.biHeight <= 0)
        return picture;
    const std::size_t stride = (std::size_t(info.biWidth) * 3 + 3) & ~std::size_t(3);
    // Covers every index used in the loops, so the pixels need no further test.
    if (bytes.size() < header.bfOffBits + stride * std::size_t(info.biHeight))
        return picture;
    picture.width = info.biWidth;
    picture.height = info.biHeight;
    picture.pixels.resize(std::size_t(info.biWidth) * std::size_t(info.biHeight));
    for (int32_t y = 0; y < info.biHeight; ++y)
        for (int32_t x = 0; x < info.biWidth; ++x) {
            const unsigned char *p =
                &bytes[header.bfOffBits + std::size_t(y) * stride + 3 * std::size_t(x)];
            // BMP stores blue, green, red, so the bytes FF 00 00 give 0x0000FF, pure blue.
            const uint32_t colour = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            picture.colours.insert(colour);
            // Turns the rows over: with a height of 3, the file's row 0 becomes row 2 of the
            // picture.
            picture.pixels[std::size_t(info.biHeight - 1 - y) * info.biWidth + x] = colour;
        }
    return picture;
}

TEST_F(DialSimulatorTest, WritesAPictureOfItsWindow) {
    ASSERT_TRUE(simulator.start());
    QuordaHandle *dial = api.Open(0);
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(api.SetGuideState(dial, kReady, kPlay, "Stop", kMenu), 1);
    // Closing leaves the guide on show, so its texts are still there to be drawn.
    EXPECT_EQ(api.Close(dial), 1);

    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    const std::string path = std::string(folder) + "dial-simulator-test.bmp";
    // A picture left over from an earlier run must not pass for a new one.
    DeleteFileA(path.c_str());
    ASSERT_TRUE(simulator.screenshot(path));
    const Picture picture = readBitmap(path);
    DeleteFileA(path.c_str());
    RECT client;
    ASSERT_TRUE(GetClientRect(simulator.window(), &client));
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(picture.width, client.right);
    EXPECT_EQ(picture.height, client.bottom);
    // The face colour, the white of the texts, and the texts themselves.
    EXPECT_GE(picture.colours.size(), 3u);
    // Creating a file does not create its folder, so the write fails, and that has to come back
    // through the simulator's answer as false.
    EXPECT_FALSE(simulator.screenshot(std::string(folder) + "no such folder\\picture.bmp"));
}

// The shifted list's last column, the engine's param value, keeps a sign and
// four digits inside the list: in the picture, the pixels of the row's last
// few columns inside the list's edge are the list's white, with text before.
TEST_F(DialSimulatorTest, ShiftedListParamValueFitsTheList) {
    ASSERT_TRUE(simulator.start());
    QuordaHandle *dial = api.Open(0);
    ASSERT_NE(dial, nullptr);
    // -1234 is the widest value the column has to hold.
    const ListItemRecord item[] = {{-1234, "Overture", 1, 2}};
    EXPECT_EQ(api.SetShiftListViewState(dial, kTracks, item, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(api.Close(dial), 1);
    const HWND list = GetDlgItem(simulator.window(), state(true, SIM_LIST_ITEMS));
    ASSERT_NE(list, nullptr);
    // Settles first that the list holds the right line, so that a failure in the pixels below is
    // about drawing alone.
    ASSERT_EQ(simulator.lines(state(true, SIM_LIST_ITEMS)),
              std::vector<std::string>{"Overture\t1\t2\t8 bytes\tparam 0: -1234"});

    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
    const std::string path = std::string(folder) + "dial-simulator-columns.bmp";
    ASSERT_TRUE(simulator.screenshot(path));
    const Picture picture = readBitmap(path);
    DeleteFileA(path.c_str());
    RECT inside;
    ASSERT_TRUE(GetClientRect(list, &inside));
    POINT listOrigin{0, 0}, windowOrigin{0, 0};
    ClientToScreen(list, &listOrigin);
    ClientToScreen(simulator.window(), &windowOrigin);
    // The picture starts at the corner of the window's client area, so the difference of the two
    // screen positions is the list's place in it.
    const int32_t left = listOrigin.x - windowOrigin.x, top = listOrigin.y - windowOrigin.y;
    const auto rowHeight = static_cast<int32_t>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // The list box answers a failed request with -1, which ends the test here too.
    ASSERT_GT(rowHeight, 0);
    // Together with the next check this keeps at() within the picture.
    ASSERT_LE(left + inside.right, picture.width);
    ASSERT_LE(top + rowHeight, picture.height);
    constexpr int32_t kMargin = 4;
    constexpr uint32_t kWhite = 0xFFFFFF;
    int32_t textPixels = 0, atTheEdge = 0;
    for (int32_t y = top; y < top + rowHeight; ++y)
        for (int32_t x = left; x < left + inside.right; ++x)
            if (picture.at(x, y) != kWhite) {
                ++textPixels;
                // Adds 1 for a pixel in the last four columns. With left at 10 and a list 200
                // wide, those are columns 206 to 209.
                atTheEdge += x >= left + inside.right - kMargin;
            }
    // Without this an empty row would pass, having nothing at the edge either.
    EXPECT_GT(textPixels, 0) << "the row shows nothing";
    EXPECT_EQ(atTheEdge, 0) << "the row's text runs into the list's edge";
}

} // namespace
} // namespace quordakit_tests
