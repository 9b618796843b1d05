// A card of the table, wherever it lies: its identity, its links to other cards and the picture made from them.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/rules/CardValue.h"
#include "pelmo/rules/Dealing.h"

class GameBoard;
class GenericEaser;
class GlimTextRendered;
class SeededRand;
class Shake;

inline constexpr int BONUS_PREMIUM_MAX = 8;

// Centred on its position. Whoever changes a field that the picture shows calls setCardImage afterwards.
class GameCard : public GlimElementContainer {
public:
    // Suit 0 shows a back.
    GameCard(int value, int suit);

    // From ace to queen.
    static Ref<GameCard> getRandomCard(SeededRand& generator);
    // Empty for empty. The copy takes no taps, and shows its plain face until setCardImage runs.
    static Ref<GameCard> cloneCard(const Ref<GameCard>& card);
    // The cards of a dealt layout, placed and linked. Crabgrass has its timer; the board still has to register it.
    static std::vector<Ref<GameCard>> fromDealt(const std::vector<DealtCard>& dealt);
    // A copy of the container's list of cards, in display order.
    static std::vector<Ref<GameCard>> cardsIn(const GlimElementContainer& container);

    // Suit 0 keeps the suit.
    void setValue(int value, int suit = 0);
    void setDiscarded(bool discarded, bool leftDiscard = false);
    // Also turns a face-down card up. On the tableau, go through the board's setCardClickable.
    void setClickable(bool clickable = true);
    void onClicked();

    // Without a discard nothing is one away.
    bool isPlayableOn(const Ref<GameCard>& discard) const;
    bool isOneAway(const Ref<GameCard>& discard) const;
    bool hasPlayingSuit() const { return Suit >= SUIT_CLUBS && Suit <= SUIT_HEARTS; }
    bool isJoker() const { return Suit == SUIT_BONUS && Value == BONUS_GOPHERSWILD; }
    bool isNormalCard() const { return !hasHazard() && !isLocked() && hasPlayingSuit(); }
    int timeValue() const { return 0; }

    // Replaces all children.
    void setCardImage();
    const Ref<GlimImage>& cardImage() const { return _cardImage; }
    void removeHazardOverlay();
    void removeGlow();
    void shake();
    void setHorseshoe(bool horseshoe);
    bool isHorseshoe() const { return _horseshoe; }

    // Whole degrees.
    int getOriginalRotation() const { return _originalRotation.value_or(0); }
    void setOriginalRotation(double rotation) { _originalRotation = static_cast<int>(rotation); }
    bool getRotationSaved() const { return _originalRotation.has_value(); }

    HazardKind getHazard() const { return HazardType; }
    bool hasHazard() const { return HazardType != HazardKind::None; }
    // Leaves the picture as it is.
    void removeHazard() { HazardType = HazardKind::None; }
    void decrementHazardTimer();

    bool isLocked() const { return LockedByHazards && !LockedByHazards->empty(); }
    // True when no lock remains.
    bool removeHazardLock(const Ref<GameCard>& lock);
    void restoreHazardLock(const Ref<GameCard>& lock);

    std::string toString() const override;
    void setStage(GlimStage* stage) override;

    int Suit;
    // A rank, the kind of a helper card, or the item id of a power-up card.
    int Value;
    bool Facedown = false;
    bool StartedFacedown = false;
    // A running flip has yet to invert Facedown.
    bool FlipPending = false;
    // How many cards lie on this one, and the cards that it lies on.
    int CoverCount = 0;
    std::vector<Ref<GameCard>> Covering;
    WeakRef<GameBoard> MyBoard;
    WeakRef<Shake> Shaking;
    bool IsDiscard = false;
    bool IsLeftDiscard = false;
    bool IsPlayed = false;
    HazardKind HazardType = HazardKind::None;
    int HazardTimer = 0;
    // Weak, because a lock may itself lie under the card that it locks.
    std::optional<std::vector<WeakRef<GameCard>>> LockedByHazards;
    bool IsSandTrap = false;
    // The player has seen it as a drawn card.
    bool Shown = false;
    bool Clickable = false;

private:
    void validate() const;
    HazardKind lockKind() const;
    Ref<GlimTexture> baseTexture() const;
    Ref<GlimImage> addCentered(const Ref<GlimTexture>& texture);
    void addOverlay();
    void addCounter();
    void pulseGlow();

    std::optional<int> _originalRotation;
    bool _horseshoe = false;
    Ref<GlimImage> _cardImage;
    Ref<GlimImage> _overlay;
    Ref<GlimTextRendered> _counter;
    Ref<GlimImage> _glow;
    WeakRef<GenericEaser> _glowPulse;
    Subscription _taps;
};
