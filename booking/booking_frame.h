#pragma once
// The booking-mask frame of a booking tab.
#include <QComboBox>
#include <QLineEdit>

#include "shell/frame_factory.h"
#include "shell/frame_host.h"

class TframQVD : public TBookingFrameBase {
    Q_OBJECT
public:
    TframQVD(QWidget* parent, THalvexHost& host);

    // Set-up of a new frame: the operator box from the main window's list.
    void Init() override;
    // cmbVA := the operator codes of the main window's list, with its empty first item.
    void LoadVeranstalter() override;
    // Rebuilds a request from a saved mask; the mask and its sending come with the booking mask itself.
    void LoadRequest(const QString& savedText, const THalvexHeader& header) override;
    void SetCallcenterAgent(const QString& expedient) override;
    void ShowBuchung(const THalvexFillQVDParams& Params) override;
    void FillFromAngebot(const THalvexFillQVDParams& Params) override;
    void SendFillRequest(const QString& Body) override;
    QString ActionCode() const override;
    void pbDUEClick() override;
    void SetAngebot(int AngebotID, const QString& HSC) override;
    void SetFieldText(const QString& FieldName, const QString& Text) override;
    void CopyNotesFrom(QWidget* Notes) override;

    QComboBox* cmbVA = nullptr;
    QLineEdit* dfCCMA = nullptr;

private:
    THalvexHost& FHost;
};
