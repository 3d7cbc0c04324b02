#pragma once
// The bridge to the Java side of an Android build: static methods called by class and method
// name, static fields read, and text messages sent back from Java to a named object's method.
// Java may send messages from any thread; they wait in a queue until the engine's frame
// loop calls DeliverPending() on the main thread, which hands them to the message sink.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using JavaArg = std::variant<std::string, int, bool, float, double, long long>;

// Receives a message from Java: the target object's name, its method, one text argument.
using MessageSink =
    std::function<void(const std::string& objectName, const std::string& method, const std::string& text)>;

class JavaBridge {
  public:
    virtual ~JavaBridge() = default;

    // `className` is the full Java name ("com.example.tool.ActivityTool").
    virtual void CallStatic(const std::string& className, const std::string& method,
                            const std::vector<JavaArg>& args) = 0;
    virtual std::string CallStaticString(const std::string& className, const std::string& method,
                                         const std::vector<JavaArg>& args) = 0;
    virtual int CallStaticInt(const std::string& className, const std::string& method,
                              const std::vector<JavaArg>& args) = 0;
    virtual bool CallStaticBool(const std::string& className, const std::string& method,
                                const std::vector<JavaArg>& args) = 0;
    virtual std::string GetStaticString(const std::string& className, const std::string& field) = 0;

    // Where delivered messages go; the engine wires it to its SendMessage.
    void SetMessageSink(MessageSink sink);
    // Queues a message from Java. Safe from any thread.
    void PostMessage(std::string objectName, std::string method, std::string text);
    // Hands the queued messages to the sink in arrival order. Main thread only. Messages
    // posted while delivering wait for the next call; without a sink they stay queued.
    void DeliverPending();

  private:
    struct Message {
        std::string objectName, method, text;
    };
    MessageSink sink;
    std::mutex queueMutex;
    std::vector<Message> queue;  // guarded by queueMutex
};

// A bridge with no Java behind it, for tests: records every call, answers with scripted
// values (or "", 0, false), and lets a script react to a call, for example by posting the
// message the real Java code would send back.
class RecordingJavaBridge final : public JavaBridge {
  public:
    struct Call {
        std::string className;
        std::string method;  // the field name for GetStaticString
        std::vector<JavaArg> args;
    };
    using Answer = std::variant<std::monostate, std::string, int, bool>;
    using Script = std::function<Answer(const std::vector<JavaArg>& args)>;

    // Every later call of `className`.`method` (or read of that field) runs `script`.
    void OnCall(const std::string& className, const std::string& method, Script script);
    // Every later call of `className`.`method` (or read of that field) answers `answer`.
    void SetAnswer(const std::string& className, const std::string& method, Answer answer);
    // The calls made to `className`.`method`, in order.
    std::vector<Call> CallsTo(const std::string& className, const std::string& method) const;

    void CallStatic(const std::string& className, const std::string& method,
                    const std::vector<JavaArg>& args) override;
    std::string CallStaticString(const std::string& className, const std::string& method,
                                 const std::vector<JavaArg>& args) override;
    int CallStaticInt(const std::string& className, const std::string& method,
                      const std::vector<JavaArg>& args) override;
    bool CallStaticBool(const std::string& className, const std::string& method,
                        const std::vector<JavaArg>& args) override;
    std::string GetStaticString(const std::string& className, const std::string& field) override;

    std::vector<Call> calls;  // every call and field read, in order

  private:
    Answer Record(const std::string& className, const std::string& method, const std::vector<JavaArg>& args);
    std::map<std::pair<std::string, std::string>, Script> scripts;
};

}  // namespace engine
