#include "engine/io/java_bridge.h"

namespace engine {

// Assigned without queueMutex, which guards only the queue, so call this on the thread that runs
// DeliverPending.
void JavaBridge::SetMessageSink(MessageSink newSink) {
    sink = std::move(newSink);
}

void JavaBridge::PostMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard lock(queueMutex);
    queue.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void JavaBridge::DeliverPending() {
    if (!sink) return;
    std::vector<Message> due;
    {
        // The swap empties the shared queue in one short locked step. The sink then runs unlocked,
        // so it can call PostMessage without deadlocking on this non-recursive mutex.
        std::lock_guard lock(queueMutex);
        due.swap(queue);
    }
    for (size_t i = 0; i < due.size(); ++i) {
        try {
            sink(due[i].objectName, due[i].method, due[i].text);
        } catch (...) {
            // Keep the undelivered rest, ahead of anything that arrived meanwhile.
            std::lock_guard lock(queueMutex);
            // The message whose sink call threw is not requeued. With A, B, C due and B throwing,
            // A was delivered, B is dropped and C returns to the front.
            queue.insert(queue.begin(), std::make_move_iterator(due.begin() + static_cast<long>(i) + 1),
                         std::make_move_iterator(due.end()));
            throw;
        }
    }
}

void RecordingJavaBridge::OnCall(const std::string& className, const std::string& method, Script script) {
    scripts[{className, method}] = std::move(script);
}

void RecordingJavaBridge::SetAnswer(const std::string& className, const std::string& method, Answer answer) {
    OnCall(className, method, [answer](const std::vector<JavaArg>&) { return answer; });
}

std::vector<RecordingJavaBridge::Call> RecordingJavaBridge::CallsTo(const std::string& className,
                                                                    const std::string& method) const {
    std::vector<Call> out;
    for (const Call& call : calls)
        if (call.className == className && call.method == method) out.push_back(call);
    return out;
}

RecordingJavaBridge::Answer RecordingJavaBridge::Record(const std::string& className,
                                                        const std::string& method,
                                                        const std::vector<JavaArg>& args) {
    // Recorded before the script runs, so a script that looks at the calls already finds its own.
    calls.push_back({className, method, args});
    auto it = scripts.find({className, method});
    return it == scripts.end() ? Answer{} : it->second(args);
}

void RecordingJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<JavaArg>& args) {
    Record(className, method, args);
}

std::string RecordingJavaBridge::CallStaticString(const std::string& className, const std::string& method,
                                                  const std::vector<JavaArg>& args) {
    Answer answer = Record(className, method, args);
    // An answer of another type, or none, falls back to the empty string; an int 5 is not
    // converted to "5".
    const std::string* text = std::get_if<std::string>(&answer);
    return text ? *text : std::string();
}

int RecordingJavaBridge::CallStaticInt(const std::string& className, const std::string& method,
                                       const std::vector<JavaArg>& args) {
    Answer answer = Record(className, method, args);
    const int* value = std::get_if<int>(&answer);
    return value ? *value : 0;
}

bool RecordingJavaBridge::CallStaticBool(const std::string& className, const std::string& method,
                                         const std::vector<JavaArg>& args) {
    Answer answer = Record(className, method, args);
    const bool* value = std::get_if<bool>(&answer);
    return value ? *value : false;
}

std::string RecordingJavaBridge::GetStaticString(const std::string& className, const std::string& field) {
    // Fields share the script table with methods, with the field name as the method and no
    // arguments.
    Answer answer = Record(className, field, {});
    const std::string* text = std::get_if<std::string>(&answer);
    return text ? *text : std::string();
}

}  // namespace engine
