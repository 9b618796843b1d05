// The table of an event's five prize brackets, and the pop-up that shows one of them.
#pragma once

#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewTournamentPrizes : public NewDialogBase {
public:
    explicit NewTournamentPrizes(Ref<TournamentEvent> event);

    // When the prizes of an event that ends in so many seconds will be awarded.
    static std::string awardText(int secondsRemaining);

private:
    void createDialogElements() override;
    Component installTopPanel(int bracket, const std::string& tag);
    Component installLowerPanel(int bracket, const std::string& tag);
    Lines getPrizesAtIndex(int bracket) const;
    void onClickPanel(int bracket);

    Ref<TournamentEvent> _event;
    // One for each panel.
    Lines _descriptions;
};

class NewTournamentPrizeInfoPopUp : public NewDialogBase {
public:
    // Brackets count from 0.
    NewTournamentPrizeInfoPopUp(const TournamentEvent& event, int bracket, const std::string& title,
                                const std::string& description);

private:
    void createDialogElements() override;

    TournamentEvent::Bracket _prizes;
    std::string _description;
};
