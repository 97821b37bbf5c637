// The station's behaviour against a window that records, and that holds the
// calls posted to its thread until the test lets them run: what a slow
// window thread sees when a run ends, and when the controller goes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "sim/fleet_profile.h"
#include "model/bilingual.h"
#include "profile/profile_file.h"
#include "dialog/look.h"
#include "dialog/station_controller.h"
#include "fleet/journal_time.h"
#include "unplugged_ports.h"

namespace vorlen::fleet {
namespace {

using namespace std::chrono_literals;

class RecordingStationWindow : public StationWindow {
public:
    void SetText(int id, const std::string& text) override { texts[id] = text; }
    std::string Text(int id) const override {
        const auto found = texts.find(id);
        return found != texts.end() ? found->second : "";
    }
    void Enable(int id, bool enable) override { enabled[id] = enable; }
    void ShowFault(int id, bool fault) override { faults[id] = fault; }
    bool IsChecked(int id) const override { return checked.contains(id); }
    void SetChecked(int id, bool on) override {
        if (on) {
            checked.insert(id);
        } else {
            checked.erase(id);
        }
    }
    std::string PlaySound(StationSound sound) override {
        sounds.push_back(sound);
        return "";
    }
    void ShowSlotChoices(const std::vector<SlotChoice>& shown) override { choices = shown; }
    std::vector<std::string> TickedSlots() const override {
        std::vector<std::string> ticked;
        for (const SlotChoice& choice : choices) {
            if (choice.ticked) {
                ticked.push_back(choice.name);
            }
        }
        return ticked;
    }
    void ShowTiles(const std::vector<Tile>& shown) override { tiles = shown; }
    void ShowTile(std::size_t index, const Tile& tile) override {
        ++tileUpdates;
        tiles.at(index) = tile;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::optional<std::filesystem::path> AskFile(const std::string&, StationFile) override {
        return std::nullopt;
    }
    void RunOnWindowThread(std::function<void()> call) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(call));
    }

    // Runs what the slots posted so far; true when there was any.
    bool RunPosted() {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(posted_);
        }
        for (const auto& call : calls) {
            call();
        }
        if (!calls.empty()) {
            lastRun_ = calls.back();
        }
        return !calls.empty();
    }

    // The last call run once more, as a slot's word that arrives late.
    void RunLastAgain() {
        if (lastRun_) {
            lastRun_();
        }
    }

    void Type(int id, const std::string& text) { texts[id] = text; }

    void Tick(const std::string& name) {
        for (SlotChoice& choice : choices) {
            choice.ticked = choice.ticked || choice.name == name;
        }
    }

    std::map<int, std::string> texts;
    std::map<int, bool> enabled;
    std::map<int, bool> faults;
    std::set<int> checked;
    std::vector<StationSound> sounds;
    std::vector<SlotChoice> choices;
    std::vector<Tile> tiles;
    int tileUpdates = 0;
    std::vector<std::string> messages;

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::function<void()> lastRun_;
};

class StationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("vorlen-station-" + std::to_string(std::random_device{}()));
        ASSERT_TRUE(std::filesystem::create_directories(folder_));
        window.texts[kStationProfile] = (folder_ / "fleet.toml").string();
        const Profile fleet = test::FleetProfile();
        ASSERT_TRUE(SaveProfileFile(window.texts[kStationProfile], fleet.form, fleet.selections));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    StationServices Services() {
        return test::UnpluggedPorts([this] { return ports; });
    }

    std::filesystem::path folder_;
    std::vector<std::string> ports{"/dev/serial/by-path/usb-0:1:1.0-port0",
                                   "/dev/serial/by-path/usb-0:2:1.0-port0"};
    RecordingStationWindow window;
};

// An adapter out of its socket is the station's everyday case: its ticked
// slot stays offered and ticked until the operator unticks it. Each port
// is listed by its socket and its adapter, each said once.
TEST_F(StationControllerTest, RefreshKeepsTicksAndATickedSocketWhoseAdapterIsOut) {
    StationController controller(window, Services());
    controller.Show();
    window.Tick(ports[1]);
    ports = {ports[0], "COM7"};
    controller.Press(kStationRefresh);
    ASSERT_EQ(window.choices.size(), 3u);
    EXPECT_FALSE(window.choices[0].ticked);
    EXPECT_EQ(window.choices[0].label, "USB 1  USB Serial");
    EXPECT_EQ(window.choices[1].label, "COM7");  // not "COM7  COM7"
    EXPECT_EQ(window.choices[2].name, "/dev/serial/by-path/usb-0:2:1.0-port0");
    EXPECT_TRUE(window.choices[2].ticked);
    EXPECT_EQ(window.choices[2].label, "USB 2  USB Serial");
}

// The station hidden and shown again lists the ports of that moment: an
// adapter plugged in meanwhile is offered and the port the form took
// meanwhile is not, without a press of Refresh; the ticks stay. A running
// station's list is left alone.
TEST_F(StationControllerTest, EveryShowingListsThePortsOfThatMomentKeepingTheTicks) {
    std::string formPort;
    StationServices services = Services();
    services.formPort = [&formPort] { return formPort; };
    StationController controller(window, std::move(services));
    controller.Show();
    ASSERT_EQ(window.choices.size(), 2u);
    window.Tick(ports[0]);
    ports.push_back("/dev/serial/by-path/usb-0:3:1.0-port0");
    formPort = ports[1];
    controller.Show();
    ASSERT_EQ(window.choices.size(), 2u);
    EXPECT_EQ(window.choices[0].name, ports[0]);
    EXPECT_TRUE(window.choices[0].ticked);
    EXPECT_EQ(window.choices[1].name, ports[2]);
    EXPECT_FALSE(window.choices[1].ticked);

    controller.Press(kStationStart);
    ASSERT_TRUE(controller.Running());
    ports.pop_back();
    controller.Show();
    EXPECT_EQ(window.choices.size(), 2u);
    EXPECT_FALSE(window.enabled[kStationStart]);
    EXPECT_TRUE(window.enabled[kStationStop]);
}

// A station has room for 16 tiles, and a Retry button each: a 17th slot is
// refused at Start, nothing runs; a press of a Retry button no tile offers
// does nothing.
TEST_F(StationControllerTest, StartRefusesMoreSlotsThanTheWindowHasTilesFor) {
    ports.clear();
    for (int i = 0; i < 17; ++i) {
        ports.push_back("/dev/ttyUSB" + std::to_string(i));
    }
    StationController controller(window, Services());
    controller.SetLanguage(vorlen::kEnglish);
    controller.Show();
    for (const std::string& port : ports) {
        window.Tick(port);
    }
    controller.Press(kStationStart);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], "Tick at most 16 slots: the window has room for no more tiles.");
    EXPECT_FALSE(controller.Running());
    EXPECT_TRUE(window.tiles.empty());

    window.choices.pop_back();
    controller.Press(kStationStart);
    ASSERT_TRUE(controller.Running());
    ASSERT_EQ(window.tiles.size(), 16u);
    // Each tile leads with its slot's place and short port; the tip keeps the path.
    EXPECT_EQ(window.tiles[15].slot, "16  ttyUSB15");
    EXPECT_EQ(window.tiles[15].port, "/dev/ttyUSB15");
    controller.Press(kStationFirstRetry);
    controller.Press(kStationFirstRetry + 15);
    EXPECT_EQ(window.messages.size(), 1u);
    EXPECT_TRUE(std::all_of(window.tiles.begin(), window.tiles.end(),
                            [](const Tile& tile) { return tile.retry.empty(); }));
    controller.Close();
}

// The counters line reads the same in the window and on vorlen-provision's
// board, in either language, and follows a switch at once.
TEST_F(StationControllerTest, TheCountersLineIsTheStationsOwnInEitherLanguage) {
    StationController controller(window, Services());
    controller.SetLanguage(vorlen::kChinese);
    EXPECT_EQ(window.texts[kStationCounters], "完成0个, 未改变0个, 失败0个");
    EXPECT_EQ(window.texts[kStationTitle], "批量工位");
    controller.SetLanguage(vorlen::kEnglish);
    EXPECT_EQ(window.texts[kStationCounters], "done 0, unchanged 0, failed 0");
    const StationCounts counts{41, 2, 1, 3600, 980.0};
    EXPECT_EQ(CountersLine(counts, vorlen::kChinese),
              "完成41个, 未改变2个, 失败1个, 合格率97%, 每小时980个追踪器");
}

// Runs the posted calls until the station has stopped, or gives up.
bool StopsWhilePosting(StationController& controller, RecordingStationWindow& window) {
    for (int tries = 0; tries < 1000 && controller.Running(); ++tries) {
        window.RunPosted();
        std::this_thread::sleep_for(5ms);
    }
    return !controller.Running();
}

// Close ends a run at once; its slots' last calls come later, and must
// neither show on the next run's tiles nor end that run.
TEST_F(StationControllerTest, ALateCallOfAnEarlierRunLeavesTheNextAlone) {
    StationController controller(window, Services());
    controller.Show();
    window.Tick(ports[0]);
    controller.Press(kStationStart);
    ASSERT_TRUE(controller.Running()) << (window.messages.empty() ? "" : window.messages[0]);
    controller.Close();
    EXPECT_FALSE(controller.Running());
    EXPECT_TRUE(window.enabled[kStationStart]);

    controller.Press(kStationStart);
    ASSERT_TRUE(controller.Running());
    window.RunPosted();  // the first run's last calls, each slot stopped
    EXPECT_TRUE(controller.Running());
    EXPECT_FALSE(window.enabled[kStationStart]);
    ASSERT_EQ(window.tiles.size(), 1u);
    EXPECT_NE(window.tiles[0].mark, TileMark::Failed);

    controller.Press(kStationStop);
    EXPECT_FALSE(window.enabled[kStationStop]);
    ASSERT_TRUE(StopsWhilePosting(controller, window));
    EXPECT_TRUE(window.enabled[kStationStart]);
    EXPECT_TRUE(window.enabled[kStationProfile]);
    // A word of this run after it has ended and let its station go.
    window.RunLastAgain();
    EXPECT_TRUE(window.enabled[kStationStart]);
}

// The window outlives its controller by a moment: calls still queued then
// find nothing to update.
TEST_F(StationControllerTest, CallsQueuedWhenTheControllerGoesAreDropped) {
    {
        StationController controller(window, Services());
        controller.Show();
        window.Tick(ports[0]);
        controller.Press(kStationStart);
        ASSERT_TRUE(controller.Running());
    }
    const int before = window.tileUpdates;
    EXPECT_TRUE(window.RunPosted());
    EXPECT_EQ(window.tileUpdates, before);
}

// One sound per tracker, when its outcome comes in: short for done or
// unchanged, the other for every failure; none while the slot works or
// waits, and none again while the outcome stays.
TEST(StationSounds, OneSoundPerOutcomeByWhetherItPassed) {
    const auto outcome = [](Result result) {
        Outcome made;
        made.result = result;
        return std::optional<Outcome>(made);
    };
    const auto state = [](SlotPhase phase, std::optional<Outcome> last) {
        SlotState made;
        made.phase = phase;
        made.last = std::move(last);
        return made;
    };
    const struct {
        const char* what;
        SlotState before, now;
        std::optional<StationSound> sound;
    } cases[] = {
        {"done", state(SlotPhase::Verifying, {}), state(SlotPhase::Finished, outcome(Result::Done)),
         StationSound::Passed},
        {"unchanged", state(SlotPhase::Identifying, {}),
         state(SlotPhase::Finished, outcome(Result::Unchanged)), StationSound::Passed},
        {"step failed", state(SlotPhase::Setting, {}),
         state(SlotPhase::Finished, outcome(Result::StepFailed)), StationSound::Failed},
        {"not listed", state(SlotPhase::Identifying, outcome(Result::Done)),
         state(SlotPhase::Finished, outcome(Result::NotListed)), StationSound::Failed},
        {"differs", state(SlotPhase::Verifying, {}),
         state(SlotPhase::Finished, outcome(Result::Differs)), StationSound::Failed},
        {"the outcome stays", state(SlotPhase::Finished, outcome(Result::Done)),
         state(SlotPhase::Finished, outcome(Result::Done)), std::nullopt},
        {"working", state(SlotPhase::Identifying, {}), state(SlotPhase::Setting, {}),
         std::nullopt},
        {"port gone after an outcome", state(SlotPhase::Finished, outcome(Result::Done)),
         state(SlotPhase::WaitingForPort, outcome(Result::Done)), std::nullopt},
        {"stopped", state(SlotPhase::Finished, outcome(Result::StepFailed)),
         state(SlotPhase::Stopped, outcome(Result::StepFailed)), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoundFor(c.before, c.now), c.sound) << c.what;
    }
}

// The platform's settings store, as a map; a store that refuses writes
// says why.
class MapStore : public SettingsStore {
public:
    std::optional<std::string> Read(const std::string& key) const override {
        const auto found = values.find(key);
        return found != values.end() ? std::optional(found->second) : std::nullopt;
    }
    std::string Write(const std::string& key, const std::string& value) override {
        if (!refusal.empty()) {
            return refusal;
        }
        values[key] = value;
        return "";
    }
    std::map<std::string, std::string> values;
    std::string refusal;
};

// At first the fields are empty and the sound on; what the operator started
// with is there at the next run (a new controller on the same store), the
// sound switch as last left, and the journal opened where the field says.
TEST_F(StationControllerTest, TheFieldsAndTheSoundSwitchAreKeptForTheNextRun) {
    const auto store = std::make_shared<MapStore>();
    std::vector<std::string> opened;
    StationServices services = Services();
    services.settings = store;
    services.openJournal = [&opened](const std::string& where, std::string& failure) {
        opened.push_back(where);
        failure.clear();
        return std::unique_ptr<Journal>();
    };
    {
        StationController controller(window, services);
        controller.Restore();
        controller.SetLanguage(vorlen::kChinese);
        EXPECT_TRUE(window.IsChecked(kStationSound));
        EXPECT_EQ(window.texts[kStationSound], "结果提示音");
        EXPECT_EQ(window.texts[kStationName], "");
        controller.Show();
        window.Tick(ports[0]);
        window.Type(kStationName, "bench-3");
        window.Type(kStationOperator, "李");
        window.Type(kStationJournalWhere, "postgresql://line@db.example/fleet");
        controller.Press(kStationStart);
        ASSERT_TRUE(controller.Running()) << (window.messages.empty() ? "" : window.messages[0]);
        window.SetChecked(kStationSound, false);
        controller.Press(kStationSound);
        controller.Close();
    }
    EXPECT_EQ(opened, std::vector<std::string>{"postgresql://line@db.example/fleet"});
    RecordingStationWindow next;
    StationController controller(next, services);
    controller.Restore();
    EXPECT_EQ(next.texts[kStationName], "bench-3");
    EXPECT_EQ(next.texts[kStationOperator], "李");
    EXPECT_EQ(next.texts[kStationJournalWhere], "postgresql://line@db.example/fleet");
    EXPECT_FALSE(next.IsChecked(kStationSound));
    EXPECT_TRUE(window.messages.empty());

    store->refusal = "Vorlen.conf cannot be written";
    next.SetChecked(kStationSound, true);
    controller.Press(kStationSound);
    ASSERT_EQ(next.messages.size(), 1u);
    EXPECT_NE(next.messages[0].find("Vorlen.conf cannot be written"), std::string::npos);
}

// Wherever a PostgreSQL journal's password is written, the settings store
// never gets it: the journal field is not kept (the one kept before stays),
// the operator is told to use libpq's password file, and the station runs
// with it all the same; the journal line never shows it.
TEST_F(StationControllerTest, AJournalPasswordIsNeverKept) {
    const char* withPasswords[] = {
        "postgresql://line:s3cret@db.example/fleet",
        "postgres://line@db.example/fleet?password=s3cret",
        "host=db.example dbname=fleet password=s3cret",
    };
    for (const char* where : withPasswords) {
        SCOPED_TRACE(where);
        const auto store = std::make_shared<MapStore>();
        store->values["journal"] = "/srv/fleet.sqlite";
        StationServices services = Services();
        services.settings = store;
        RecordingStationWindow shown;
        shown.texts[kStationProfile] = window.texts[kStationProfile];
        StationController controller(shown, std::move(services));
        controller.SetLanguage(vorlen::kEnglish);
        controller.Restore();
        controller.Show();
        shown.Tick(ports[0]);
        shown.Type(kStationOperator, "Li");
        shown.Type(kStationJournalWhere, where);
        controller.Press(kStationStart);
        EXPECT_TRUE(controller.Running());
        EXPECT_EQ(store->values["journal"], "/srv/fleet.sqlite");
        EXPECT_EQ(store->values["operator"], "Li");
        ASSERT_EQ(shown.messages.size(), 1u);
        EXPECT_NE(shown.messages[0].find("~/.pgpass"), std::string::npos) << shown.messages[0];
        for (const auto& [key, value] : store->values) {
            EXPECT_EQ(value.find("s3cret"), std::string::npos) << key;
        }
        EXPECT_EQ(shown.texts[kStationJournal].find("s3cret"), std::string::npos);
        controller.Close();
    }
}

// Screen pixels, gap 8: the columns that give the largest tiles, whatever
// the window's shape, and every tile inside the area and no taller than wide.
TEST(StationLook, TheTileGridGivesTheLargestTilesThatFit) {
    const struct {
        int count, width, height;
        int columns;
    } cases[] = {
        {1, 600, 400, 1},  {2, 600, 400, 1},  {2, 1200, 300, 2}, {4, 800, 500, 2},
        {8, 1600, 400, 4}, {8, 400, 1600, 1}, {6, 900, 900, 2},  {16, 1200, 800, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " tiles in " << c.width << "x" << c.height);
        const TileGrid grid = TileGridFor(c.count, c.width, c.height, 8);
        EXPECT_EQ(grid.columns, c.columns);
        const int rows = (c.count + grid.columns - 1) / grid.columns;
        EXPECT_LE(grid.columns * grid.width + (grid.columns - 1) * 8, c.width);
        EXPECT_LE(rows * grid.height + (rows - 1) * 8, c.height);
        EXPECT_LE(grid.height, grid.width);
        EXPECT_GT(grid.height, 0);
    }
    EXPECT_EQ(TileGridFor(0, 600, 400, 8).width, 0);
}

// Placed in an area off the window's corner, at every count of slots a
// station may have: each tile whole inside the area, none over another,
// none empty, so that no tile hides behind a scroll bar or its neighbour.
TEST(StationLook, EveryTileIsPlacedInsideTheAreaAndApartFromTheOthers) {
    const TileRect areas[] = {{360, 80, 600, 480}, {200, 40, 1700, 900}, {10, 10, 300, 700}};
    for (const TileRect& area : areas) {
        for (const int count : {1, 3, 8, 16}) {
            SCOPED_TRACE(::testing::Message() << count << " tiles in " << area.width << "x"
                                              << area.height);
            const std::vector<TileRect> places = TilePlaces(count, area, 8);
            ASSERT_EQ(places.size(), static_cast<std::size_t>(count));
            for (std::size_t i = 0; i < places.size(); ++i) {
                const TileRect& tile = places[i];
                EXPECT_GE(tile.x, area.x);
                EXPECT_GE(tile.y, area.y);
                EXPECT_LE(tile.x + tile.width, area.x + area.width);
                EXPECT_LE(tile.y + tile.height, area.y + area.height);
                EXPECT_GT(tile.width, 0);
                EXPECT_GT(tile.height, 0);
                for (std::size_t j = 0; j < i; ++j) {
                    const TileRect& other = places[j];
                    const bool apart = tile.x >= other.x + other.width ||
                                       other.x >= tile.x + tile.width ||
                                       tile.y >= other.y + other.height ||
                                       other.y >= tile.y + tile.height;
                    EXPECT_TRUE(apart) << "tiles " << j << " and " << i;
                }
            }
        }
    }
}

// A tile's lines shrink for all of them (the outcome on two lines) and the
// Retry row to fit its height, not at all in a large tile, and never to
// nothing.
TEST(StationLook, TheTilesLinesShrinkToFitTheirTile) {
    const struct {
        int tileHeight, lineHeight;
    } cases[] = {{400, 17}, {176, 17}, {120, 17}, {90, 13}, {20, 17}, {100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tileHeight << " px, lines of " << c.lineHeight);
        const int percent = TileTextPercent(c.tileHeight, c.lineHeight);
        EXPECT_GE(percent, 40);
        EXPECT_LE(percent, 100);
        int used = c.lineHeight * 180 / 100;  // the Retry row
        for (const TileLineLook& row : kTileLines) {
            const int lines = row.line == TileLine::Outcome ? 2 : 1;
            used += c.lineHeight * Shrunk(row.look, percent).percent * lines / 100;
        }
        if (percent > 40) {
            EXPECT_LE(used, c.tileHeight);
        }
    }
    EXPECT_EQ(TileTextPercent(400, 17), 100);
    EXPECT_EQ(TileTextPercent(20, 17), 40);
}

// A failure's text too long for the tile's two outcome lines gets smaller
// until it fits, but never smaller than the phase line; one that fits keeps
// the table's size.
TEST(StationLook, TheOutcomeShrinksToFitDownToThePhaseLinesSize) {
    struct Case {
        int percent;
        int fitsAtMost;  // the largest outcome percent whose text fits
        int expected;
    };
    for (const Case c : {Case{100, 1000, 200}, Case{100, 175, 170}, Case{100, 130, 130},
                         Case{100, 10, 130}, Case{50, 1000, 100}, Case{50, 70, 70},
                         Case{50, 10, 65}}) {
        const TextLook look = FittingOutcome(
            c.percent, [&](const TextLook& tried) { return tried.percent <= c.fitsAtMost; });
        EXPECT_EQ(look.percent, c.expected) << c.percent << " " << c.fitsAtMost;
        EXPECT_TRUE(look.bold);
    }
}

// From a step away the slot's name and the outcome are read first: they
// are the largest lines and bold, the others neither; and a tile's outcome
// is in the very colours of the form's status box.
TEST(StationLook, TheSlotAndTheOutcomeStandOutInTheStatusBoxsColours) {
    for (const TileLineLook& row : kTileLines) {
        const bool first = row.line == TileLine::Port || row.line == TileLine::Outcome;
        for (const TileLineLook& other : kTileLines) {
            if (first && other.line != TileLine::Port && other.line != TileLine::Outcome) {
                EXPECT_GT(row.look.percent, other.look.percent);
            }
        }
        EXPECT_EQ(row.look.bold, first);
    }
    EXPECT_EQ(kTileLines.front().line, TileLine::Port);
    EXPECT_EQ(TileColour(TileMark::Passed), StatusColour(StatusMark::Success));
    EXPECT_EQ(TileColour(TileMark::Failed), StatusColour(StatusMark::Failure));
    EXPECT_EQ(TileColour(TileMark::Idle), std::nullopt);
    EXPECT_EQ(StatusColour(StatusMark::None), std::nullopt);
    const std::optional<Rgb> working = TileColour(TileMark::Working);
    ASSERT_TRUE(working);
    EXPECT_NE(working, TileColour(TileMark::Passed));
    const Tile tile{"1  COM3", "\\\\.\\COM3", "set-all, step 7 of 19", "IMEI 864507030000003",
                    "done", TileMark::Passed, ""};
    EXPECT_EQ(LineOf(tile, TileLine::Outcome), "done");
    EXPECT_EQ(LineOf(tile, TileLine::Port), "1  COM3");
}

// A journal whose state the test sets; it keeps no row.
class JournalInState : public Journal {
public:
    explicit JournalInState(JournalHealth health) : health_(std::move(health)) {}
    std::int64_t Begin(const JournalEntry&) override { return 0; }
    bool Finish(const JournalEntry&) override { return false; }
    bool Newest(int, const std::string&, std::vector<JournalEntry>&) override { return false; }
    bool Find(const JournalFilter&, long long, const JournalRowSink&) override { return false; }
    bool Count(const JournalFilter&, long long&) override { return false; }
    std::string LastError() const override { return health_.fault; }
    JournalHealth Health() const override { return health_; }

private:
    JournalHealth health_;
};

// The journal's line tells at once, in red, that rows wait for the server
// or that the journal takes none; all well, it is the plain line.
TEST_F(StationControllerTest, TheJournalLineTellsOfAJournalThatTakesNoRowsInRed) {
    const struct {
        JournalHealth health;
        const char* said;
        bool red;
    } cases[] = {
        {{false, 0, "disk full"}, "\njournal: takes no rows, so no new tracker is taken: disk full",
         true},
        {{true, 2, "the server does not answer"},
         "\njournal: 2 rows wait for the server: the server does not answer", true},
        {{true, 0, ""}, "", false},  // the plain line, whatever it names
    };
    for (const auto& state : cases) {
        SCOPED_TRACE(state.said);
        StationServices services = Services();
        services.openJournal = [&state](const std::string&,
                                        std::string&) -> std::unique_ptr<Journal> {
            return std::make_unique<JournalInState>(state.health);
        };
        StationController controller(window, std::move(services));
        controller.SetLanguage(vorlen::kEnglish);
        controller.Show();
        window.Tick(ports[0]);
        controller.Press(kStationStart);
        ASSERT_TRUE(controller.Running()) << (window.messages.empty() ? "" : window.messages[0]);
        for (int tries = 0; tries < 200 && window.texts[kStationJournal].find(state.said) ==
                                               std::string::npos;
             ++tries) {
            window.RunPosted();
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_NE(window.texts[kStationJournal].find(state.said), std::string::npos)
            << window.texts[kStationJournal];
        EXPECT_EQ(window.faults[kStationJournal], state.red);
        EXPECT_EQ(window.texts[kStationJournal].find("\njournal: ") != std::string::npos,
                  state.red);
        controller.Close();
    }
}

}  // namespace
}  // namespace vorlen::fleet

namespace vorlen::fleet {
namespace {

// A journal that hands out its rows and keeps the filter it was asked with.
class RowsToRead : public Journal {
public:
    explicit RowsToRead(std::vector<JournalEntry> rows, JournalFilter* asked)
        : rows_(std::move(rows)), asked_(asked) {}
    std::int64_t Begin(const JournalEntry&) override { return 0; }
    bool Finish(const JournalEntry&) override { return false; }
    bool Newest(int, const std::string&, std::vector<JournalEntry>&) override { return false; }
    bool Find(const JournalFilter& filter, long long, const JournalRowSink& row) override {
        *asked_ = filter;
        return std::all_of(rows_.begin(), rows_.end(), row);
    }
    bool Count(const JournalFilter&, long long&) override { return false; }
    std::string LastError() const override { return {}; }
    JournalHealth Health() const override { return {}; }

private:
    std::vector<JournalEntry> rows_;
    JournalFilter* asked_;
};

// Report... reads today's rows (midnight to midnight on the operator's
// clock), writes them as the page in the report folder, its owner's only,
// and opens it; what went wrong is said, and a page unwritten is not opened.
// Catches yesterday's or UTC's day, a page opened that was never written,
// and a browser that did not start passing for one that did.
TEST_F(StationControllerTest, ReportWritesTodaysPageAndOpensIt) {
    JournalEntry row;
    row.started = "2026-12-08T09:00:00.000Z";
    row.finished = "2026-12-08T09:00:40.000Z";
    row.station = "line <7>";
    row.result = "done";
    const struct {
        bool journalOpens;
        bool browserStarts;
        const char* said;
    } cases[] = {
        {true, true, ""},
        {true, false, "but no browser could be started"},
        {false, true, "Cannot write today's report"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.said);
        JournalFilter asked;
        std::vector<std::filesystem::path> opened;
        StationServices services = Services();
        services.now = [] { return std::time_t{1796720400}; };  // 2026-12-08 09:00 UTC
        services.zone = &UtcZone();
        services.reportFolder = folder_ / "reports";
        services.openJournalToRead = [&](std::string& failure) -> std::unique_ptr<Journal> {
            failure = "no journal here";
            return test.journalOpens ? std::make_unique<RowsToRead>(std::vector{row}, &asked)
                                     : nullptr;
        };
        services.openInBrowser = [&](const std::filesystem::path& file) {
            opened.push_back(file);
            return test.browserStarts;
        };
        window.messages.clear();
        StationController controller(window, services);
        controller.Press(kStationReport);
        const std::filesystem::path page = folder_ / "reports" / "summary-2026-12-08.html";
        if (!test.journalOpens) {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(window.messages.size(), 1u);
            EXPECT_NE(window.messages[0].find("no journal here"), std::string::npos);
            continue;
        }
        EXPECT_EQ(asked.since, "2026-12-08T00:00:00.000Z");
        EXPECT_EQ(asked.until, "2026-12-09T00:00:00.000Z");
        EXPECT_EQ(opened, std::vector{page});
#ifndef _WIN32  // Windows keeps a file's readers in its access list, not in mode bits
        EXPECT_EQ(std::filesystem::status(page).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
        std::ifstream in(page);
        const std::string html{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(html.find("line &lt;7&gt;"), std::string::npos) << html;
        EXPECT_EQ(window.messages.empty(), *test.said == '\0');
        if (!window.messages.empty()) {
            EXPECT_NE(window.messages[0].find(test.said), std::string::npos) << window.messages[0];
        }
    }
}

}  // namespace
}  // namespace vorlen::fleet
