/*
 * Stands in for the Android plug-in by recording calls and answering a few of them with messages.
 * CallStatic picks the reaction, Answer puts a message in the schedule, and AdvanceFrame posts it
 * to the object named by init once its delay has run out. Therefore init has to come before any
 * call that expects an answer, and AdvanceFrame has to run each frame.
 */
#include "sim/simulated_kiln_plugin.h"

#include <variant>

#include "engine/log.h"

namespace sim {

SimulatedKilnPlugin::SimulatedKilnPlugin(std::string deviceId) : deviceId(std::move(deviceId)) {}

// A missing argument or one of another type reads as "", so a short argument list is harmless.
std::string SimulatedKilnPlugin::TextArg(const std::vector<engine::JavaArg>& args, std::size_t index) {
    if (index >= args.size()) return "";
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : "";
}

bool SimulatedKilnPlugin::BoolArg(const std::vector<engine::JavaArg>& args, std::size_t index) {
    if (index >= args.size()) return false;
    const auto* flag = std::get_if<bool>(&args[index]);
    return flag && *flag;
}

// The call is recorded before it is examined, so tests also see methods that have no reaction
// here.
void SimulatedKilnPlugin::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    if (className == kActivityTool) {
        if (method == "init") {
            // The receiver is argument 0 and the network method argument 2; argument 1 is recorded
            // but not used.
            callbackObject = TextArg(args, 0);
            networkMethod = TextArg(args, 2);
        } else if (method == "registerNetworkChange") {
            networkRegistered = true;
            // Registering reports the current state at once, even if the network has not changed.
            ReportNetwork();
        } else if (method == "unregisterNetworkChange") {
            networkRegistered = false;
        } else if (method == "showToastOnKiln") {
            std::string text = TextArg(args, 0);
            bool isLong = BoolArg(args, 1), isCenter = BoolArg(args, 2);
            engine::Log("[plug-in toast] {}", text);
            if (showToast) showToast(text, isLong, isCenter);
        } else if (method == "showAlertDialogOnKiln") {
            std::string title = TextArg(args, 0), message = TextArg(args, 1);
            // Argument 2 names the button's method unless it is empty; then argument 3 is used.
            // With "" and "OnOk" the button answers "OnOk".
            std::string button = TextArg(args, 2).empty() ? TextArg(args, 3) : TextArg(args, 2);
            engine::Log("[plug-in dialog] {}:{}", title, message);
            if (showDialog)
                showDialog(title, message, [this, button] {
                    // The lambda holds its own copy of the name but a plain this, so the plug-in
                    // must outlive the dialog.
                    if (!button.empty()) Answer(button, "");
                });
        }
    } else if (className == kAliLoginControl) {
        // A simulated failure is silence: no message is scheduled, and the game receives no error.
        if (method == "initUC" && !failInit) Answer("ReceiveUcInit", "");
        if (method == "loginUC" && !failLogin) Answer("ReceiveUcLogin", "sim-session");
    }
}

std::string SimulatedKilnPlugin::CallStaticString(const std::string& className, const std::string& method,
                                                  const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    if (className == kActivityTool && (method == "getUniqueID" || method == "getUniqueOAID")) return deviceId;
    return "";
}

int SimulatedKilnPlugin::CallStaticInt(const std::string& className, const std::string& method,
                                       const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    return 0;
}

bool SimulatedKilnPlugin::CallStaticBool(const std::string& className, const std::string& method,
                                         const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    return false;
}

std::string SimulatedKilnPlugin::GetStaticString(const std::string& className, const std::string& field) {
    // A field read is recorded like a call, with the field name in the method slot, so CallsTo
    // finds it too.
    calls.push_back({className, field, {}});
    return "";
}

std::vector<SimulatedKilnPlugin::Call> SimulatedKilnPlugin::CallsTo(const std::string& method) const {
    std::vector<Call> matching;
    for (auto& call : calls)
        if (call.method == method) matching.push_back(call);
    return matching;
}

void SimulatedKilnPlugin::SetNetworkUp(bool up) {
    bool changed = up != networkUp;
    // The state is kept even when nobody is registered; a later registration then reports it.
    networkUp = up;
    if (changed && networkRegistered) ReportNetwork();
}

void SimulatedKilnPlugin::ReportNetwork() {
    // "1" means the network is up and "0" down. Nothing is sent if init gave no method name.
    if (!networkMethod.empty()) Answer(networkMethod, networkUp ? "1" : "0");
}

void SimulatedKilnPlugin::Answer(std::string method, std::string text) {
    if (callbackObject.empty()) {
        engine::Log("[plug-in] {} has no receiver: ActivityTool.init was never called", method);
        return;
    }
    // The delay is copied now, so changing answerDelayFrames affects only later answers.
    scheduled.push_back({answerDelayFrames, std::move(method), std::move(text)});
}

// Messages that are due are posted in the order they were scheduled; the others stay for the next
// frame.
void SimulatedKilnPlugin::AdvanceFrame() {
    std::vector<Scheduled> waiting;
    for (auto& s : scheduled) {
        // The test uses the value before the decrement: a delay of 0 posts on the next call, while
        // 2 waits through two calls and posts on the third.
        if (s.framesLeft-- > 0)
            waiting.push_back(std::move(s));
        else
            PostMessage(callbackObject, s.method, s.text);
    }
    scheduled = std::move(waiting);
}

}  // namespace sim
