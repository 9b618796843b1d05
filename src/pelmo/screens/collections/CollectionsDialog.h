// The album: a row for each set that is running or still owes a reward.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <deque>

class CollectionListItem;
class GlimFont;
class PlayerCollection;

class CollectionsDialog : public NewDialogBase {
public:
    // Checks the network and fetches the sets first. Does nothing while one is open or opening.
    static void open();
    // Sticker pictures may have arrived.
    static void onDownloadComplete();

    CollectionsDialog();
    ~CollectionsDialog() override;

    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void addRow(const Ref<PlayerCollection>& set);
    void onCollectionListReady();
    void refreshCollections();

    // ---- What opens by itself: the explanation once, then each new set that has questables

    void queueInfoActions(const std::vector<Ref<PlayerCollection>>& sets);
    void CheckForInfoActions();
    void runInfoAction();
    void showInfo(const Callback<>& onClose);

    Ref<NewDialogScrollComponent> _list;
    Ref<GlimFont> _numberFont;
    // By arrow frame.
    std::map<int, Ref<GlimTexture>> _rowBackgrounds;
    std::vector<Ref<CollectionListItem>> _rows;
    // Until then a download has no rows to fill, and all would count as loaded.
    bool _listBuilt = false;
    bool _allLoaded = false;
    bool _infoIsDue = false;
    std::deque<Ref<PlayerCollection>> _unseenSets;
    WeakRef<NewDialogBase> _infoPopup;
};
