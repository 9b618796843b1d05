// The developer commands: cheats on the hole in play, grants and resets on the server, and tests of the map,
// the features and the ads. Each handler takes the words after the command's name.
#include "pelmo/app/console/ConsoleCommands.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/particle/GlimEmitter.h"
#include "messages/proto/daily.pb.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/app/console/DebugDialog.h"
#include "pelmo/app/data/Refresh.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/NewCourseLockedScreen.h"
#include "pelmo/map/creatures/ArcticSheenAnimation.h"
#include "pelmo/map/creatures/MapAnimation.h"
#include "pelmo/model/collections/Collections.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/ChartboostInterface.h"
#include "pelmo/native/PlayHavenInterface.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/screens/mail/MessageFriendDialog.h"
#include "pelmo/screens/wheel/DailySpin.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/modes/FlawlessMode.h"
#include "pelmo/table/modes/LongDrive.h"
#include "pelmo/table/objectives/HoleChallenge.h"
#include "pelmo/table/powerups/PremiumPowerupBase.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/console/TextConsole.h"
#include "zeph/widgets/SimpleStyle.h"
#include "zeph/widgets/SimpleTextField.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ConsoleCommands {

namespace {

using Arguments = Console::Arguments;

constexpr int FLIPSIDE_ITEM = 1007;
constexpr int GOPHERS_WILD_ITEM = 1009;
// Seconds from one clearing pass to the next.
constexpr double CLEARING_PERIOD = 0.5;
constexpr int SPAWN_COLLECTION_ACTION = 14;
constexpr int COURSE_LOCK_HOLE = 37;
[[maybe_unused]] constexpr int HOLES_UNLOCKED_COURSE = 10;
// The same number goes to the server and into the local count, so the two agree without waiting
// for a reply.
constexpr int LIVES_GRANTED = 5;

// Casting a double outside the range of int is undefined, so the value is cut to whole and clamped
// first: 3000000000 becomes 2147483647 and -2.9 becomes -2. Infinity and NaN become 0.
int clampToInt(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Returns a reference of its own, which keeps the board alive while a handler works on it. It is
// null when there is no current board, so callers test it first.
Ref<GameBoard> board() {
    return TolvanePelmo::CurrentBoard;
}

// Common route of the debug commands to the server. The argument stays unset in the message when
// none is given, which differs from sending an empty one.
void sendDebugCommand(const std::string& command, const std::optional<std::string>& arg1 = std::nullopt,
                      const ReplyContinuation<msg::DebugCommand>& continuation = {}) {
    msg::DebugCommand request;
    request.set_command(command);
    if (arg1) request.set_arg1(*arg1);
    request.set_version(msg::CLIENT_BUILD);
    ServerGate::sendMessage(std::move(request), continuation);
}

void fullRefresh() {
    Refresh::refreshAfterSleep();
}

void applyPlayerInfo(const msg::Message* reply) {
    // The cast yields null for a null reply as well as for a reply of another type, so callers may
    // pass on whatever they received.
    if (const auto* info = dynamic_cast<const msg::GetPlayerInfoReply*>(reply); info && info->has_player_info()) {
        PlayerItems::updateFromPlayerInfo(info->player_info());
    }
}

// ---- The board and the hole in play

void addBonus(int kind) {
    const Ref<GameBoard> current = board();
    // The test for an empty list matters because a card is drawn at random by index below, and an
    // empty list has no valid index.
    if (!current || !current->Running || current->ClickableCards.empty()) return;
    const auto& cards = current->ClickableCards;
    cards[Util::randUint(static_cast<uint32_t>(cards.size()))]->setValue(kind, SUIT_BONUS);
}

void onSetScore(const Arguments& words) {
    const Ref<GameBoard> current = board();
    // leadingNumber accepts trailing text, so "500pts" sets 500 and a word without digits sets 0.
    if (current && current->Running) current->Score->setScore(leadingNumber(words[0]));
}

void onAllPlayable() {
    if (const Ref<GameBoard> current = board()) current->AllPlayable = !current->AllPlayable;
}

void onVaveMode() {
    const Ref<GameBoard> current = board();
    // Does nothing when the mode is already active, so a repeated command does not start it over.
    if (current && current->Longdrive && !current->Longdrive->isVaveModeActive()) current->Longdrive->startVaveMode();
}

void onFlawless() {
    if (board()) FlawlessMode::setFlawlessMode(true);
}

void completeChallenge(const Ref<GameBoard>& current) {
    if (current && current->Holechallenge) current->Holechallenge->onDebugComplete();
}

void onClearChallenge() {
    completeChallenge(board());
}

// Copies the cards out of the holder, so that callers can change or remove things without
// disturbing a walk over its children. Children that are not cards come back null from the cast
// and are left out.
std::vector<Ref<GameCard>> tableauCards(const GameBoard& current) {
    std::vector<Ref<GameCard>> cards;
    const int count = current.CardHolder->numChildren();
    for (int index = 0; index < count; ++index) {
        if (auto card = current.CardHolder->getChildAt(index).as<GameCard>()) cards.push_back(std::move(card));
    }
    return cards;
}

// True when one was there.
bool removeHazards(const std::vector<Ref<GameCard>>& cards) {
    bool found = false;
    for (const Ref<GameCard>& card : cards) {
        if (!card->hasHazard()) continue;
        Hazard::removeHazard(card, true);
        found = true;
    }
    return found;
}

// Turns each card into an explosive bonus card where it lies. Suit and value must both be set
// before setCardImage, which refreshes the picture to match.
void explodeAll(const std::vector<Ref<GameCard>>& cards) {
    for (const Ref<GameCard>& card : cards) {
        card->Suit = SUIT_BONUS;
        card->Value = BONUS_EXPLOSIVE;
        card->setCardImage();
    }
}

void onBombTableau() {
    const Ref<GameBoard> current = board();
    if (!current || current->GameOver || current->BetweenRounds) return;
    const std::vector<Ref<GameCard>> cards = tableauCards(*current);
    // The result is ignored here: hazards go and the cards turn explosive in the same call.
    // Clearing::pass spreads the two over separate passes.
    removeHazards(cards);
    explodeAll(cards);
}

// One pass of the clearing that easyMode starts; it schedules the next.
class Clearing : public RefCounted {
public:
    explicit Clearing(const Ref<GameBoard>& target)
        : _board(target) {}

    // Ends the chain when the board is gone or the game is over, simply by not scheduling another
    // pass.
    void pass() {
        const Ref<GameBoard> target = _board.lock();
        if (!target || target->GameOver) return;
        if (!target->BetweenRounds) {
            const std::vector<Ref<GameCard>> cards = tableauCards(*target);
            // A pass that finds hazards only removes them. The cards turn explosive on the next
            // pass that finds none, normally half a second later.
            if (!removeHazards(cards)) explodeAll(cards);
            TimeMan::callAfterNextFrame({this, &Clearing::waitOneFrame});
        }
        // Stands outside the test for a break between rounds, so the chain idles through the break
        // and goes on clearing in the next round.
        TimeMan::callAfter({this, &Clearing::pass}, CLEARING_PERIOD);
    }

private:
    // The play comes at the third frame update from the pass.
    void waitOneFrame() { TimeMan::callAfterNextFrame({this, &Clearing::waitAnotherFrame}); }
    void waitAnotherFrame() { TimeMan::callAfterNextFrame({this, &Clearing::play}); }
    void play() {
        // Frames have passed since the board was last checked, so it is looked up again and must
        // still be running.
        if (const Ref<GameBoard> target = _board.lock(); target && target->Running) target->playNextPlayable();
    }

    // Weak, so that a chain still waiting for its next pass does not keep a finished board alive.
    WeakRef<GameBoard> _board;
};

void onEasyMode() {
    const Ref<GameBoard> current = board();
    completeChallenge(current);
    // The first pass runs at once. Each use of the command starts a chain of its own, so a second
    // use on the same board runs two side by side.
    if (current) make<Clearing>(current)->pass();
}

void onAddCrabgrassCard() {
    const Ref<GameBoard> current = board();
    if (!current) return;
    // With no uncovered card to pick, nothing happens.
    if (const Ref<GameCard> card = current->getRandomUncoveredCard()) Hazard::convertCardToCrabgrass(card);
}

void onAddCardsToDrawPile(const Arguments& words) {
    if (const Ref<GameBoard> current = board()) current->addCardsToDrawPile(leadingNumber(words[0]), {}, false);
}

void onForceNextFreePowerup(const Arguments& words) {
    const int id = wholeNumber(words[0]);
    // A word that is not a number arrives here as 0, and an ID without an item is refused before
    // the draw pile is touched.
    if (!PremiumItems::getItem(id)) return;
    const Ref<GameBoard> current = board();
    if (!current || !current->Draw || current->Draw->length() == 0) return;
    // With 20 cards in the pile the index is 19. An empty pile would give -1, which is why it is
    // turned away above.
    current->Draw->insertPowerupAt(id, current->Draw->length() - 1);
}

// The store arms it as its own, so that a tap on a card uses it; the console gives it without spending an item.
void startPowerup(int itemID) {
    const Ref<GameBoard> current = board();
    if (!current) return;
    if (current->Store) return current->Store->startFreePowerup(itemID);
    // Only reached on a board without a store. The powerup is then created and started directly,
    // and an ID that create cannot serve does nothing.
    if (const Ref<PremiumPowerupBase> powerup = PremiumPowerupBase::create(itemID)) powerup->start();
}

void onSetLayouts(const Arguments& words) {
    const int hole = leadingNumber(words[0]);
    // The count of words is tested because words[1] is read below, and the hole because at()
    // throws for a key that is missing.
    if (words.size() < 2 || !GameSettings::Holes.contains(hole)) return;
    HoleSettings& settings = *GameSettings::Holes.at(hole);
    // A reference to the shared settings, so the change lasts beyond this handler and affects
    // later uses of the hole's settings.
    settings.layouts.clear();
    for (const std::string& item : Text::split(words[1], ",")) {
        int id = wholeNumber(item);
        // A number in range that names no stored tableau could not be dealt either.
        if (id < 0 || id > GameSettings::HIGHEST_NORMAL_LAYOUT || !HoleLayoutsMobile::getTableau(id)) {
            Console::warning("Invalid layout ID: " + item);
            // A bad ID is replaced and not dropped, so the list keeps its length: "12,-3" gives 12
            // and 0, provided 12 has a stored tableau.
            id = 0;
        }
        settings.layouts.push_back(id);
    }
    HoleLayouts::setCourses(settings.layouts);
}

void onSetChallenge(const Arguments& words) {
    const int hole = leadingNumber(words[0]);
    if (!GameSettings::Holes.contains(hole)) return;
    HoleSettings& settings = *GameSettings::Holes.at(hole);
    // The challenge's name is stored as typed, without a check against known challenges.
    settings.challenge = words[1];
    settings.challengeParam = leadingNumber(words[2]);
}

void onToggleTimer() {
    const Ref<GameBoard> current = board();
    // A board may have no timer, in which case the command does nothing.
    if (!current || !current->TimeKeeper) return;
    current->TimeKeeper->isPaused() ? current->TimeKeeper->unpause() : current->TimeKeeper->pause();
}

// ---- The server and the account

void onResetUnlockables() {
    sendDebugCommand("resetUnlockables");
    // The local bits are cleared at once, without waiting for the server's answer.
    PlayerItems::setUnlockBits(0);
}

void buyOnServer(const std::string& productId, const Callback<>& then = {}) {
    // Order matters in the reply: the player info is applied first, then the refresh is started,
    // and the caller's step comes last, so it sees the new counts. The callback is captured by
    // value because the reply comes after this function has returned.
    sendDebugCommand("iTunesItem", productId, [then](const ServerError*, const msg::Message* reply) {
        applyPlayerInfo(reply);
        fullRefresh();
        then();
    });
}

// Goes through the platform's purchase flow, whereas buyOnServer only asks the server to grant the
// item. The sku is copied into the callback because the words may be gone when the purchase ends.
void onRealPurchase(const Arguments& words) {
    const std::string& sku = words[0];
    InAppPurchase::buyProduct(
        sku, [sku](bool success) { Console::info("Bought " + sku + " " + (success ? "true" : "false")); });
}

// An open wheel shows the new count, and waits for a spin again.
void onAddSpin() {
    buyOnServer("zuv.edidovedorir.ovuvaridevuz.edur1", [] {
        // Tested when the reply arrives, not when the command is given, since the wheel may have
        // been opened or closed in between.
        if (!DailySpin::Instance) return;
        DailySpin::Instance->resetState();
        DailySpin::Instance->updateSpinBtnText();
    });
}

void onAddTokens() {
    sendDebugCommand("addTokens", "10000", [](const ServerError* error, const msg::Message* reply) {
        // The balance changes only through the player info in the reply, so a failed request
        // leaves it as it was.
        if (!error) applyPlayerInfo(reply);
    });
}

void onAddLives() {
    sendDebugCommand("setlives", std::to_string(LIVES_GRANTED));
    PlayerItems::setLives(LIVES_GRANTED);
}

// For commands whose effect lies on the server. The refresh waits for the reply, so that it
// fetches the state after the change, and it runs on an error as well.
void refreshingAfter(const std::string& command) {
    sendDebugCommand(command, std::nullopt, [](const ServerError*) { fullRefresh(); });
}

void onClearDailyVideos() {
    sendDebugCommand("resetDailyVideos", std::nullopt, [](const ServerError* error, const msg::Message* reply) {
        const auto* info = dynamic_cast<const msg::DailyVideoInfo*>(reply);
        // The list is reloaded only from a reply without an error and of the expected type;
        // otherwise the videos stay as they are.
        if (!error && info) DailyVideoManager::onReloadDailyVideo(*info);
    });
}

void onDynamicDifficultyClear() {
    // Stores an empty object instead of removing the key, so readers still find a dictionary
    // there.
    LocalStorage::Data().set("DynamicDifficultyDictionary", Value::Object());
    LocalStorage::update();
}

// The reference is empty when no dialog was shown, and may have expired when one was. In both
// cases only the closing is skipped.
void wipeStep(const WeakRef<DebugDialog>& dialog) {
    LocalStorage::clear();
    sendDebugCommand("resetAccount");
    sendDebugCommand("resetProgress");
    if (const Ref<DebugDialog> shown = dialog.lock()) shown->close();
}

void onWipe() {
    // The question concerns the account on the server, so without a session the wipe runs at once
    // and unasked.
    if (!ServerGate::hasServerSession()) return wipeStep({});
    const auto dialog = make<DebugDialog>("Clicking OK will wipe your account on the server.\n\nAre you sure?");
    // The dialog holds this callback. A strong reference to the dialog inside it would form a
    // cycle and keep the dialog from ever being freed.
    dialog->onOK({[weak = WeakRef<DebugDialog>(dialog)] { wipeStep(weak); }});
}

// A field over the stage that keeps the code when Enter is pressed in it.
class CodeEntry : public SimpleTextField {
public:
    CodeEntry()
        : SimpleTextField(400, 150, "textfield") {
        constexpr double LEFT = 100;
        constexpr double TOP = 100;
        constexpr double FONT_SIZE = 65;
        setName("enter_code");
        setPosition({LEFT, TOP});
        Text->setFontSize(FONT_SIZE);
        setTextColor(0x000000);
        Text->setText("enter code");
        // The listener is handed to keep, which ties it to this field.
        keep(addEventListener(SimpleEvent::ENTER, {this, &CodeEntry::onEnter}));
    }

    // Once added, the field is held by the stage, which lets onEnterCode drop its own reference.
    // It is added first and focused second, so the focus goes to something already on display.
    void open() {
        clips::Stage::instance().addChild(this);
        clips::Stage::instance().setFocus(Text);
    }

private:
    void onEnter() {
        // The text is copied before the field leaves the stage, because the removal may release
        // the last lasting reference to it. The lines after the removal use only the copy.
        const std::string code = getInput();
        removeFromParent();
        LocalStorage::Data().set("entryCode", code);
        Console::info("Entered code " + code);
        LocalStorage::update();
    }
};

void onEnterCode() {
    make<CodeEntry>()->open();
}

// ---- The map, the features and the ads

void onUnlockHoles() {
    // The map's manager exists only at times, so it is tested before the unlocking is called.
    if (NewMapManager::instance()) NewMapManager::debugUnlockAllHoles();
}

void onUnlockCourse() {
    // The course after the last one unlocked: with course 4 open, the server is asked for 5. The
    // map, if there is one, shows it without waiting for the reply.
    const int course = PlayerItems::getLastCourseUnlocked() + 1;
    sendDebugCommand("unlockCourse", std::to_string(course));
    if (NewMapManager::instance()) NewMapManager::debugUnlockCourse(course);
}

void onUnlockPowerups() {
    PremiumItems::unlockAllPowerups();
    const Ref<GameBoard> current = board();
    // The store's icons were set up with the old locks, so a hole still being played needs them
    // reset after the unlocking.
    if (current && !current->GameOver && current->Store) current->Store->resetIconStates();
}

void onCourseUnlock() {
    // Shows nothing when the catalogue has no such hole.
    if (const auto hole = MapCourses::getHoleByID(COURSE_LOCK_HOLE)) make<NewCourseLockedScreen>(hole)->show();
}

void onNoNet() {
    // Flips the simulation on the live connection; without a connection object there is nothing to
    // flip.
    if (TolvaneServerConnection* server = ServerGate::server()) server->SimulateNoNet = !server->SimulateNoNet;
}

void onSendPlayerMessage() {
    MessageFriendDialog::show(MessageFriendDialog::FRIEND_MESSAGE_BEHIND, FriendsList::getSelfData(), 0);
}

void onShowAllCollectables() {
    GameSettings::ShowAllCollectables = !GameSettings::ShowAllCollectables;
    // Runs after the flag has flipped, so that the update works with the new setting.
    Collections::updateFromServer();
}

void onAnimTest() {
    // The layer is emptied first, so running the test again replaces the earlier picture instead
    // of stacking another on it. Whatever else lay on this layer goes as well.
    const Ref<GlimElementContainer>& top = TolvanePelmo::GameStage->getLayerTop();
    while (top->numChildren() > 0) top->removeChildAt(0);
    constexpr double WIDTH = 1400;
    constexpr double HEIGHT = 768;
    constexpr double PIVOT = 200;
    const auto backing = make<GlimRect>(WIDTH, HEIGHT, 0x0000FF);
    backing->setOffsetX(PIVOT);
    top->addChild(backing);
    const auto holder = make<GlimElementContainer>();
    // The offset is on the holder, so the animation itself stays at its own origin inside it.
    holder->setPosition(-400, -500);
    top->addChild(holder);
    const auto sheen = make<ArcticSheenAnimation>(1);
    sheen->SetRepeating(true);
    holder->addChild(sheen);
    sheen->SetFramesPerSecond(12);
    sheen->Play();
}

// Pairs each command's name with its argument hint, its description and its callback; a few
// entries carry a further string. The callbacks look up the board and the map when they run, so
// the table can be built before either exists.
Console::CommandTable table() {
    using Console::Command;
    // Two adapters bring the handlers to one callback type: this one passes the words on, the next
    // drops them. Both take plain function pointers, so a lambda written into the table must not
    // capture anything.
    const auto words = [](void (*handler)(const Arguments&)) { return Callback<const Arguments&>(handler); };
    const auto none = [](void (*handler)()) { return Callback<const Arguments&>([handler] { handler(); }); };
    return {
        // The board and the hole in play.
        {"score", {"score", "Sets score in the current game", words(&onSetScore)}},
        {"addskyball", {"", "Adds a skyball bonus card", none([] { addBonus(BONUS_SKYBALL); })}},
        {"addworm", {"", "Adds a wormburnder bonus card", none([] { addBonus(BONUS_WORM); })}},
        {"addfire", {"", "Adds an instant vave mode bonus card", none([] { addBonus(BONUS_VAVE); })}},
        {"allplayable", {"", "Toggles ability to play any card, regardless of face value", none(&onAllPlayable)}},
        {"firemode", {"", "Instantly triggers vave mode", none(&onVaveMode)}},
        {"flawless", {"", "Instantly triggers flawless mode", none(&onFlawless)}},
        {"clearChallenge", {"", "Clear the current challenge", none(&onClearChallenge)}},
        {"bombTableau", {"", "", none(&onBombTableau)}},
        {"easyMode", {"", "Clear the board, in theory", none(&onEasyMode)}},
        {"addCrabgrassCard", {"", "Convert face card to Crabgrass", none(&onAddCrabgrassCard)}},
        {"addcards", {"count", "Add cards to the draw pile", words(&onAddCardsToDrawPile)}},
        {"freePowerup", {"ID", "force the next draw to give powerup with ID", words(&onForceNextFreePowerup)}},
        {"flipSide", {"", "Trigger FlipSide powerup", none([] { startPowerup(FLIPSIDE_ITEM); })}},
        {"addGophersWildCard", {"", "Converts top card of discard stack to a Deviro'v Uder card", none([] {
                                    startPowerup(GOPHERS_WILD_ITEM);
                                })}},
        {"setlayouts", {"hole ...", "Overrides the current board layouts", words(&onSetLayouts)}},
        {"setchallenge", {"hole challenge param", "set challenge", words(&onSetChallenge)}},
        {"pause", {"", "stop/start game clock", none(&onToggleTimer)}},
        {"vaveModeStats",
         {"", "Show Vave Mode virtual meter stats on the console.", none(&LongDrive::toggleVaveModeDebugDisplay)}},
        {"dispose", {"", "Dumps the GPU context, as a device that loses it", none([] {
                         TolvanePelmo::GameStage->disposeContext();
                     })}},
        {"effects",
         {"", "Toggles particle effects enable", none([] { GlimEmitter::Enabled = !GlimEmitter::Enabled; })}},
        {"toggleCrabgrassMatch", {"", "Toggle Use Match to Decrement Crabgrass", none([] {
                                      Hazard::CRABGRASS_USE_MATCH = !Hazard::CRABGRASS_USE_MATCH;
                                  })}},
        {"toggleRoughForceDraw", {"", "toggles behavior when using your only discard card on a rough", none([] {
                                      GameSettings::ForceDrawOnHazardClear = !GameSettings::ForceDrawOnHazardClear;
                                  })}},
        {"toggleHoleFailUpsell", {"", "Toggles the use of the hole fail upsell dialog on/off.", none([] {
                                      GameSettings::UseHoleFailUpsell = !GameSettings::UseHoleFailUpsell;
                                  })}},
        {"TestWizzleilizer", {"", "Test Wizzleilizer", none([] {})}},

        // The server and the account.
        {"resetunlockables", {"", "Resets all unlockables back to locked", none(&onResetUnlockables)}},
        {"purchase",
         {"inappid", "Tests an in-app purchase", words([](const Arguments& w) { buyOnServer(w[0]); }),
          "rur.oraziroduzev.adaviridavuvurudizuzovizaro2r.idevo"}},
        {"joker", {"tvsku", "Triggers real joker purchase", words(&onRealPurchase), "joker"}},
        {"refresh", {"", "Refreshes server state", none(&fullRefresh)}},
        {"resetdaily", {"...", "Resets daily", none([] { refreshingAfter("resetDaily"); })}},
        {"wipe", {"", "Wipes all data for current FB account", none(&onWipe)}},
        {"addlives", {"", "Add lives", none(&onAddLives)}},
        {"addSpin", {"", "Adds a spin to inventory", none(&onAddSpin)}},
        {"addTokens", {"", "", none(&onAddTokens)}},
        {"changedaily",
         {"", "change daily hole tableaus and challenge", none([] { refreshingAfter("setDailyHole"); })}},
        {"resetCollectables", {"", "resets collectables", none([] { refreshingAfter("resetCollectables"); })}},
        {"clearDailyVideos", {"", "Clears all watched videos", none(&onClearDailyVideos)}},
        {"clearDynamicDifficulty", {"", "Clears dynamic difficulty data", none(&onDynamicDifficultyClear)}},
        {"enterCode", {"", "Enter a Tournament Access code", none(&onEnterCode)}},

        // The map, the features and the ads.
        {"unlockholes", {"", "unlock all holes on map", none(&onUnlockHoles)}},
        {"unlockcourse", {"", "unlock course", none(&onUnlockCourse)}},
        {"unlockPowerups", {"", "Unlocks all powerups", none(&onUnlockPowerups)}},
        {"courselock", {"", "", none(&onCourseUnlock)}},
        {"connect", {"", "", none([] { Refresh::refreshAfterSleep(false, true); })}},
        {"nonet", {"", "simulate no network", none(&onNoNet)}},
        {"push", {"", "", none([] { PushEnrollDialog::debugShow(1); })}},
        {"sendPlayerMsg", {"", "send a push message to friend", none(&onSendPlayerMessage)}},
        {"spawnCollectibles", {"", "spawn collectables", none([] {
                                   Collections::debugGiveCollectionItemToPlayer(SPAWN_COLLECTION_ACTION);
                               })}},
        {"showAllCollectables", {"", "shows all collectables", none(&onShowAllCollectables)}},
        {"playhaven",
         {"", "display PlayHaven interstitial", none([] { PlayHavenInterface::requestContent("rudoroda_test"); })}},
        {"CBMoreApps", {"", "Charboost More Apps", none(&ChartboostInterface::showMoreApps)}},
        {"CBRewardVieo", {"", "Chartboost Rewarded Video", none(&ChartboostInterface::showRewardedVideo)}},
        {"animTest", {"", "Test animation system.", none(&onAnimTest)}},
        {"mapAnimationDebug",
         {"", "Spawn tons of animations", none([] { MapAnimation::GlobalDebug = !MapAnimation::GlobalDebug; })}},
    };
}

// Reads a number from the start of the text and leaves end at the first character not used. With
// leading set, decimal text is read as an integer; without it, fractions and exponents count too,
// so "1e3" is 1 in the first case and 1000 in the second.
double numberAt(const char* begin, char** end, bool leading) {
    // Hexadecimal after "0x", with its sign in front.
    const char* digits = begin;
    if (*digits == '+' || *digits == '-') ++digits;
    // For "-0x1F" the sign is stepped over, the digits give 31 and the sign is put back, giving
    // -31.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        const double magnitude = static_cast<double>(std::strtoull(digits + 2, end, 16));
        // No hexadecimal digit followed the "0x". A leading read then counts just the "0" as used,
        // while a whole read reports nothing used, so that wholeNumber rejects the word.
        if (*end == digits + 2) *end = const_cast<char*>(leading ? digits + 1 : begin);
        return *begin == '-' ? -magnitude : magnitude;
    }
    // strtoll stops at the first character that does not fit and holds values too large at its
    // limits, which clampToInt then narrows to int.
    if (leading) return static_cast<double>(std::strtoll(begin, end, 10));
    return std::strtod(begin, end);
}

} // namespace

// Takes the number a word begins with and ignores the rest: "12abc" gives 12 and "abc" gives 0. A
// caller cannot tell a typed 0 from a word without a number.
int leadingNumber(const std::string& word) {
    char* end = nullptr;
    const double value = numberAt(word.c_str(), &end, true);
    return clampToInt(value);
}

int wholeNumber(const std::string& word) {
    // strtod would skip leading spaces and accept " 12", so such words are refused here. The cast
    // is needed because isspace is undefined for negative char values.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return 0;
    char* end = nullptr;
    const double value = numberAt(word.c_str(), &end, false);
    // The whole word must have been used: "12" gives 12 and "12abc" gives 0. A fraction is cut, so
    // "3.7" gives 3, and "inf" or "nan", which strtod accepts, end as 0 in clampToInt.
    return end == word.c_str() + word.size() ? clampToInt(value) : 0;
}

// Only registers the commands; nothing in the game changes until one is entered.
void init() {
    Console::addCommands(table());
}

} // namespace ConsoleCommands
