#pragma once
// A key-value store in a temporary folder, an in-memory progress store and times to use.
#include <gtest/gtest.h>

#include <memory>

#include "../engine/io/temp_dir.h"
#include "board/game_data.h"
#include "engine/date_time.h"
#include "engine/io/key_value_store.h"

namespace progression::testing {

// 2024-05-01 08:00:00 UTC, and moments after it.
inline const engine::DateTime kT0{engine::TicksOf(2024, 5, 1, 8), 0};
inline engine::DateTime At(double secondsAfterT0) {
    return kT0.AddSeconds(secondsAfterT0);
}

class StoreFixture : public ::testing::Test {
  public:
    StoreFixture() { Reopen(); }
    // As after a restart of the game: the store is read again from its file.
    void Reopen() {
        store.reset();
        auto opened = engine::KeyValueStore::Open(folder.Path() / "prefs.db", [](const std::string&) {});
        ASSERT_TRUE(opened) << opened.error();
        store = std::move(*opened);
    }

    engine::testing::TempDir folder;
    std::unique_ptr<engine::KeyValueStore> store;
    board::GameData progress;
};

}  // namespace progression::testing
