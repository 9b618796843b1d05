// Introduces the collections with a free sticker.
#pragma once

#include "pelmo/topbar/NewFeatureDialog.h"

class CollectionGoober;
class PlayerCollection;
class StickerIcon;

class NewFeatureCollections : public NewFeatureDialog {
public:
    explicit NewFeatureCollections(const Callback<>& onClose = {});
    ~NewFeatureCollections() override;

    // Asks the server for the sticker.
    void show(const Callback<>& onShow = {}) override;
    // The set of that sticker, which may arrive before the dialog has.
    void showPlayerCollection(const Ref<PlayerCollection>& set);
    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void addPlayerCollection();
    void onClickButton();
    void sendIcon();
    void onIconArrival() override;

    Ref<PlayerCollection> _waitingSet;
    Ref<CollectionGoober> _freeSticker;
    std::vector<Ref<StickerIcon>> _missingStickers;
    bool _ready = false;
};
