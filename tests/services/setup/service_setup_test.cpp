// Where the backend address comes from, what the setup refuses, the on-screen log, and the
// automation dump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/script_runner.h"
#include "services/service_config.h"
#include "services/tool/prefs_manager.h"
#include "services/web/ad_config.h"
#include "services/web/backend_address.h"
#include "support/service_test_support.h"

namespace pemmora {
namespace {

using testing::TempDir;

TEST(BackendAddressTest, AcceptsOnlySchemeHostAndPort) {
    struct Case {
        const char* text;
        const char* base;  // nullptr: refused
        const char* host;
        int port;
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "127.0.0.1", 8080},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080", "127.0.0.1", 8080},
        {"https://rewards.example", "https://rewards.example", "rewards.example", 443},
        {"http://localhost", "http://localhost", "localhost", 80},
        {"http://[::1]:9000", "http://[::1]:9000", "::1", 9000},
        {"ftp://127.0.0.1", nullptr, "", 0},
        {"127.0.0.1:8080", nullptr, "", 0},
        {"http://", nullptr, "", 0},
        {"http://host:0", nullptr, "", 0},
        {"http://host/api", nullptr, "", 0},
        {"http://user@host", nullptr, "", 0},
        {"http://host:80?x", nullptr, "", 0},
    };
    for (auto& c : cases) {
        auto address = ParseBackendAddress(c.text);
        // This has to be an ASSERT, because the lines below read the parsed value.
        ASSERT_EQ(address.ok(), c.base != nullptr) << c.text;
        if (!c.base) continue;
        EXPECT_EQ(address->baseUrl, c.base);
        EXPECT_EQ(address->host.host, c.host);
        EXPECT_EQ(address->host.port, c.port);
    }
}

// A relative embeddedServerConfig is resolved against the folder passed as second argument:
// "s.json" with "/data" becomes "/data/s.json". Unknown members are errors, so a misspelt name
// can't be silently ignored.
TEST(ServiceConfigTest, ReadsKnownMembersAndRefusesTypos) {
    auto config = ParseServiceConfig(
        R"({"backend":"https://b.example","networkProbe":"10.0.0.1:53","embeddedServerConfig":"s.json"})",
        "/data");
    ASSERT_TRUE(config.ok()) << config.error();
    EXPECT_EQ(config->backend, "https://b.example");
    EXPECT_EQ(config->networkProbe, "10.0.0.1:53");
    EXPECT_EQ(config->embeddedServerConfig, std::filesystem::path("/data/s.json"));
    // Every member is optional, so an empty object is a valid configuration.
    EXPECT_TRUE(ParseServiceConfig("{}", "/").ok());
    // In order: a misspelt member, a number where text is expected, an array instead of an object,
    // a truncated object and empty text.
    for (const char* bad : {R"({"backnd":"http://x"})", R"({"backend":8080})", "[]", "{", ""})
        EXPECT_FALSE(ParseServiceConfig(bad, "/").ok()) << bad;
}

TEST(ServiceConfigTest, BrokenJsonIsReportedWhereItFailsToParse) {
    auto broken = ParseServiceConfig("{\n  not json", "/");
    ASSERT_FALSE(broken.ok());
    // rfind with position 0 is a prefix test. The rest of the message comes from the JSON library
    // and is deliberately not pinned down.
    EXPECT_EQ(broken.error().rfind("settings: not valid JSON: parse error at line 2, column 4:", 0), 0u)
        << broken.error();
    // This text is valid JSON of the wrong kind, so the message names no position.
    auto array = ParseServiceConfig("[]", "/");
    ASSERT_FALSE(array.ok());
    EXPECT_EQ(array.error(), "settings: not a JSON object");
}

TEST(ServiceConfigTest, TheCommandLineBeatsTheEnvironmentWhichBeatsTheFile) {
    ServiceConfig file{.backend = "http://file:1"};
    EXPECT_EQ(ChooseBackendUrl(std::string("http://cli:1"), "http://env:1", file), "http://cli:1");
    EXPECT_EQ(ChooseBackendUrl(std::nullopt, "http://env:1", file), "http://env:1");
    // An empty environment variable counts as unset, just like a null one, and the choice falls
    // through to the file.
    EXPECT_EQ(ChooseBackendUrl(std::nullopt, "", file), "http://file:1");
    EXPECT_EQ(ChooseBackendUrl(std::nullopt, nullptr, file), "http://file:1");
    // With no source naming a backend the result is empty, not an empty string, so the caller can
    // tell that none was chosen.
    EXPECT_EQ(ChooseBackendUrl(std::nullopt, nullptr, {}), std::nullopt);
}

// Tests hold the started services in a local variable, so these are gone before TearDown runs and
// before the engine is destroyed. Keep that order when adding tests.
class ServiceSetupTest : public ::testing::Test {
  protected:
    // EventManager is static, so listeners left behind would otherwise reach the next test.
    void TearDown() override { EventManager::Clear(); }
    // Every start uses the temporary folder. Unless a test brings its own lookup, each environment
    // name yields the fixture's value, so variables set on the machine running the tests can't
    // change the outcome.
    engine::Result<std::unique_ptr<Services>> Start(ServiceOptions options) {
        options.dataDir = dir.Path();
        // The lambda reads the member when it is called, so a test may change it between two
        // starts.
        if (!options.environment) options.environment = [this](const char*) { return environment; };
        return StartServices(engine, std::move(options));
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // later Start reads it.
    void WriteSettings(const std::string& text) { std::ofstream(dir.Path() / "pemmora.json") << text; }

    // Declared before the engine, so the folder is destroyed after it.
    TempDir dir;
    const char* environment = nullptr;
    engine::Engine engine{{.clock = engine::ClockMode::FAST}};
};

TEST_F(ServiceSetupTest, TheEnvironmentAndTheSettingsFileNameTheBackend) {
    WriteSettings(R"({"backend":"http://127.0.0.1:7001/"})");
    auto fromFile = Start({});
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    EXPECT_EQ((*fromFile)->BackendUrl(), "http://127.0.0.1:7001");
    // The settings file names the address with a trailing slash, and the joined URL must not
    // contain a double one.
    EXPECT_EQ(AdConfig::Url_Is_Open(), "http://127.0.0.1:7001/api/global/config/advSwitch");
    EXPECT_FALSE((*fromFile)->EmbeddedBackend());
    // The first services are shut down before the second start. The settings file stays in place,
    // so the next result shows that the environment wins over it.
    fromFile->reset();

    environment = "https://127.0.0.1:7002";
    auto fromEnvironment = Start({});
    ASSERT_TRUE(fromEnvironment.ok());
    EXPECT_EQ((*fromEnvironment)->BackendUrl(), "https://127.0.0.1:7002");
}

TEST_F(ServiceSetupTest, AStoreHandedInIsTheOneTheSettingsUse) {
    auto store = engine::KeyValueStore::Open(dir.Path() / "game.db");
    ASSERT_TRUE(store.ok());
    // The services receive a plain pointer and the test keeps ownership. The store is declared
    // before started, so it outlives the services that use it.
    auto started = Start({.backendUrl = "http://127.0.0.1:9", .store = store->get()});
    ASSERT_TRUE(started.ok()) << started.error();
    PrefsManager::SetString(PlayerInfo::OAID_KEY, "kept");
    // Reading through the store itself shows that PrefsManager wrote to this one, and the missing
    // prefs.db shows that no second store was opened.
    EXPECT_EQ((*store)->GetString(PlayerInfo::OAID_KEY), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.db"));
    started->reset();
    // Shutting the services down must detach PrefsManager from the store, or it would keep a
    // pointer to something its owner may destroy.
    EXPECT_FALSE(PrefsManager::HasStore());
}

// Each case overwrites the same settings file, and the start must fail with an error containing
// the given reason. The cases cover a backend without a scheme, a failing plug-in factory, a probe
// without a port, an unknown member and a server configuration file that does not exist.
TEST_F(ServiceSetupTest, BadSettingsStopTheStartWithAReason) {
    struct Case {
        const char* settings;
        ServiceOptions options;
        const char* reason;
    } cases[] = {
        {"{}", {.backendUrl = "localhost:80"}, "http:// or https://"},
        {"{}",
         {.androidPlugin = [](const PluginContext&) -> engine::Result<AndroidPlugin> {
             return engine::Fail("no plug-in on this machine");
         }},
         "no plug-in on this machine"},
        {R"({"backend":"http://127.0.0.1:1","networkProbe":"nowhere"})", {}, "host:port"},
        {R"({"backend":"http://127.0.0.1:1","colour":"red"})", {}, "unknown member \"colour\""},
        {R"({"embeddedServerConfig":"missing.json"})", {}, "missing.json"},
    };
    for (auto& c : cases) {
        WriteSettings(c.settings);
        auto started = Start(c.options);
        ASSERT_FALSE(started.ok()) << c.settings;
        EXPECT_THAT(started.error(), ::testing::HasSubstr(c.reason));
    }
}

TEST_F(ServiceSetupTest, ADamagedBackendDatabaseIsKeptAsideAndANewOneStarts) {
    const std::string garbage = "not a database, only the bytes a crash may leave behind";
    { std::ofstream(dir.Path() / "backend.db", std::ios::binary) << garbage; }
    // Neither the settings nor the environment names a backend, so the start falls back to the
    // embedded one, which meets the damaged backend.db.
    WriteSettings("{}");
    auto started = Start({});
    ASSERT_TRUE(started.ok()) << started.error();
    EXPECT_TRUE((*started)->EmbeddedBackend());
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("backend.db.damaged-")) kept.push_back(entry.path());
    // Exactly one file is set aside, and its bytes must equal what was written.
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);  // nothing of it is lost
    // The first services must be gone before another start opens the same folder.
    started->reset();

    // The new database is sound: the next start keeps it.
    auto again = Start({});
    ASSERT_TRUE(again.ok()) << again.error();
    // The count must stay at 1. A second copy would mean that the freshly created database had
    // been judged damaged as well.
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        copies += entry.path().filename().string().starts_with("backend.db.damaged-");
    EXPECT_EQ(copies, 1u);
}

// A long log keeps every entry but shows only the lines that fit, newest last; a drag back
// holds its place while entries arrive.
TEST_F(ServiceSetupTest, TheOnScreenLogShowsOnlyTheLinesThatFit) {
    auto started = Start({.backendUrl = "http://127.0.0.1:9"});
    ASSERT_TRUE(started.ok());
    DebugControl* log = (*started)->Log();
    // Entries shown while the flag is off are dropped, so it has to be set before the first one.
    PlayerInfo::IsOpenLog = true;
    // The prefix "[1]:" takes 4 characters, so the entry is kLineCharacters + 8 long: one full
    // line and a second line of 8 characters.
    const std::string wide(DebugControl::kLineCharacters + 4, 'w');  // wraps once
    ShowLogoInfo(wide);
    // The wide entry is number 1, so counting from 2 to 5000 makes the entry text match its
    // number.
    for (int n = 2; n <= 5000; ++n) ShowLogoInfo("entry " + std::to_string(n));
    auto shownLines = [&] {
        std::vector<std::string> lines;
        std::istringstream text(log->information->text);
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    };
    // Lines counts entries, not wrapped lines, so the wide one counts once.
    EXPECT_EQ(log->Lines().size(), 5000u);
    auto shown = shownLines();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(DebugControl::kVisibleLines));
    EXPECT_EQ(shown.back(), "[5000]:entry 5000");

    log->Scroll(1'000'000);  // back to the start, no further
    shown = shownLines();
    // The first line holds the prefix and the first kLineCharacters - 4 characters of the text;
    // the second holds the rest, without a prefix.
    EXPECT_EQ(shown[0], "[1]:" + wide.substr(0, DebugControl::kLineCharacters - 4));
    EXPECT_EQ(shown[1], wide.substr(DebugControl::kLineCharacters - 4));
    // The view is scrolled back, so the new entry must not shift the first shown line.
    ShowLogoInfo("newer");
    EXPECT_EQ(shownLines()[0], shown[0]);
    // Scrolling far the other way stops at the newest entry.
    log->Scroll(-1'000'000);
    EXPECT_EQ(shownLines().back(), "[5001]:newer");
}

TEST_F(ServiceSetupTest, TheOnScreenLogNumbersEntriesOnlyWhileSwitchedOn) {
    auto started = Start({.backendUrl = "http://127.0.0.1:9"});
    ASSERT_TRUE(started.ok());
    DebugControl* log = (*started)->Log();
    engine.Frame();
    EXPECT_FALSE(log->objLogoCanvas->activeSelf());
    // An entry shown while the log is off is lost for good. It takes no number either, so the next
    // one starts at 1.
    ShowLogoInfo("lost");
    EXPECT_TRUE(log->Lines().empty());

    PlayerInfo::IsOpenLog = true;
    // The canvas must be active right after the dispatch, with no frame in between.
    EventManager::DispatchEvent(EventKey::SWITCH_AD_LOG_SUCCESS);
    EXPECT_TRUE(log->objLogoCanvas->activeSelf());
    ShowLogoInfo("one");
    // This entry contains a line break and text that looks like a numbered entry. It stays one
    // entry in Lines, although the screen shows it as two lines.
    ShowLogoInfo("two\n[9]:x");
    EXPECT_EQ(log->information->text, "[1]:one\n[2]:two\n[9]:x");
    EXPECT_THAT(log->Lines(), ::testing::ElementsAre("one", "two\n[9]:x"));

    // Its buttons take a finger's tap.
    const auto tap = [this](const char* name) {
        engine::GameObject* button = engine.Find(name);
        // A failed ASSERT leaves just this lambda, not the whole test.
        ASSERT_TRUE(button) << name;
        const engine::RectF r = engine.ScreenRect(*button);
        const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        engine.PushEvent({engine::PlatformEvent::Kind::POINTER_DOWN, centre, {}});
        engine.PushEvent({engine::PlatformEvent::Kind::POINTER_UP, centre, {}});
        engine.Frame();  // the press
        engine.Frame();  // the release
    };
    tap("OpenButton");
    EXPECT_TRUE(log->objPanel->activeSelf());
    tap("ClearButton");
    EXPECT_EQ(log->information->text, "");
    ShowLogoInfo("again");
    // Clearing also restarts the numbering, so this entry is 1 again and not 3.
    EXPECT_EQ(log->information->text, "[1]:again");
    tap("CloseButton");
    EXPECT_FALSE(log->objPanel->activeSelf());

    // The controllers survive a scene load.
    engine.RegisterScene("Map", [](engine::Engine& e) { e.CreateObject("MapScene"); });
    engine.LoadScene("Map");
    engine.Frame();
    EXPECT_TRUE(DebugControl::Instance);
    EXPECT_TRUE(WebControl::Instance);
    EXPECT_TRUE(PlatformControl::Instance);
}

TEST_F(ServiceSetupTest, TheDumpShowsIdentityChannelsAndLog) {
    auto started = Start({.backendUrl = "http://127.0.0.1:9"});
    ASSERT_TRUE(started.ok());
    engine::ScriptRunner runner(engine);
    RegisterServiceScriptCommands(runner);
    PlayerInfo::IsOpenLog = true;
    PlayerInfo::Points = 12.5f;
    PlayerInfo::aliPayName = "张三";
    ShowLogoInfo("entry");
    (*started)->Web()->webPosState = WebState::Requesting;

    auto dump = runner.Dump();
    // 12.5 has an exact binary form, so the float survives the trip into JSON and an exact
    // comparison works.
    EXPECT_EQ(dump["playerInfo"]["Points"], 12.5);
    EXPECT_EQ(dump["playerInfo"]["aliPayName"], "张三");
    EXPECT_EQ(dump["playerInfo"]["IsOpenAd"], false);
    // The test set just the post channel to Requesting, so the get channel must still read idle.
    // This shows that the two are reported separately.
    EXPECT_EQ(dump["web"]["post"], "busy");
    EXPECT_EQ(dump["web"]["get"], "idle");
    EXPECT_EQ(dump["debugLog"], nlohmann::json::array({"entry"}));
}

}  // namespace
}  // namespace pemmora
