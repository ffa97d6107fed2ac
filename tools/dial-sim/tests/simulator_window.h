// The dial simulator as a test sees it: a process of its own, started,
// stopped and killed, whose controls are read from outside with WM_GETTEXT
// and LB_GETTEXT, as an accessibility tool reads them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace dial_sim_tests {

class SimulatorProcess {
  public:
    SimulatorProcess() = default;
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;
    ~SimulatorProcess() { kill(); }

    // Starts DialSimulator.exe beside this program and waits until it
    // answers on its pipe: false when it does not within some seconds.
    bool start();
    // Closes its window, as a person would, and waits for it to end.
    bool stop();
    // Ends it at once, as a crash would.
    void kill();

    HWND window() const { return window_; }
    // A control's text, in UTF-8.
    std::string text(int control) const;
    // A list box's lines, in UTF-8.
    std::vector<std::string> lines(int control) const;
    // Asks the simulator for a picture of its window: whether it wrote one.
    bool screenshot(const std::string &path) const;

  private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// A request to the running simulator: true when it answered that it is done.
bool askSimulator(int kind, const std::string &text = {});

} // namespace dial_sim_tests
