#pragma once
// The booking-mask frame of a booking tab.
#include <QComboBox>
#include <QLineEdit>

#include "shell/frame_factory.h"

class TframQVD : public TBookingFrameBase {
    Q_OBJECT
public:
    explicit TframQVD(QWidget* parent = nullptr);

    // Set-up of a new frame: the operator box from the main window's list.
    void Init() override;
    // cmbVA := the operator codes of the main window's list, with its empty first item.
    void LoadVeranstalter() override;
    // Rebuilds a request from a saved mask; the mask and its sending come with the booking mask itself.
    void LoadRequest(const QString& savedText, const THalvexHeader& header) override;
    void SetCallcenterAgent(const QString& expedient) override;

    QComboBox* cmbVA = nullptr;
    QLineEdit* dfCCMA = nullptr;
};
