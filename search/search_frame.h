#pragma once
// The search frame of a search tab.
#include <QComboBox>

#include "shell/frame_factory.h"
#include "shell/frame_host.h"

class TframKVX : public TSearchFrameBase {
    Q_OBJECT
public:
    TframKVX(QWidget* parent, THalvexHost& host);

    // Set-up of a new frame: the operator box from the main window's list.
    void Init() override;
    // cmbVA := the operator codes of the main window's list (its first item is empty).
    void LoadVeranstalter() override;
    // Applies a saved search to the mask; the mask and its search come with the search mask itself.
    void LoadRequest(const QString& text) override;

    QComboBox* cmbVA = nullptr;

private:
    THalvexHost& FHost;
};
