// A plain list of money products, for players whom the server lets test purchases.
#pragma once

#include "pelmo/ui/dialogs/DialogBase.h"

class GlimTexture;

class TestIAPDialog : public DialogBase {
public:
    // Lists GameSettings::TestIAPSkus, once the billing service and the network are there.
    static void open();

    TestIAPDialog();

    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;
    void cleanup() override;

private:
    void addRows();
    void addRow(const std::string& sku, const std::string& name);
    void startScrolling();
    void buy(const std::string& sku);

    Ref<GlimElementContainer> _dialogContent;
    Ref<GlimElementContainer> _iapContainer = make<GlimElementContainer>();
    std::vector<Ref<Button>> _buttons;
    // One picture behind every row, made with the first.
    Ref<GlimTexture> _rowCard;
    double _iapHeight = 0;
};
