#pragma once
// The dialog of a server-described sub-mask: generated rows of controls after the answer's
// description, sent back as the Mask reply of the booking request.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <vector>

#include "booking/sub_mask_rules.h"
#include "xmlclient/qvd_request.h"
#include "xmlclient/qvd_response.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

inline const QString kNoSubMaskRequestText = QStringLiteral("Kein gültiger QVD-Request an SubMask übergeben.");
inline const QString kSubMaskPrintedText = QStringLiteral("Das Formular wurde gedruckt.");
inline const QString kNoPrinterText = QStringLiteral("Es ist kein Drucker eingerichtet.");

class TFSubMask : public QDialog {
    Q_OBJECT
public:
    explicit TFSubMask(QWidget* parent = nullptr);
    ~TFSubMask() override;

    void BuildSubMask(const QString& AnswerText);

    QString FAnswer;
    TQVDRequest* FRequest = nullptr;              // the caller's request, written in place
    std::unique_ptr<TQVDResponse> FResponse;      // the parse of the last send
    bool FSent = false;

    QFrame* TopPanel = nullptr;
    QLabel* TopLabel = nullptr;
    QLabel* TopImage = nullptr;
    QWidget* MainPanel = nullptr;
    QFrame* NavigationPanel = nullptr;
    QPushButton* DruckBtn = nullptr;
    QPushButton* AbsendenBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // The generated rows, in the order of the description's rows.
    struct TPanelRec {
        QString Id;
        QFrame* Panel = nullptr;
        std::vector<QWidget*> Controls;   // parallel to the description row's controls
        std::vector<bool> Pressed;        // pressed mark per button of the row
    };
    const std::vector<TPanelRec>& Rows() const { return FRows; }
    const TSubMaskDescription& Description() const { return FDescription; }

    // What the controls hold now, row by row.
    std::vector<TSubRowState> ReadStates() const;

    void AbsendenBtnClick();
    void SubButtonClick(QPushButton* button);
    void DruckBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Send();

    TSubMaskDescription FDescription;
    std::vector<TPanelRec> FRows;
};

// The program-wide dialog while one is shown, else null.
extern TFSubMask* FSubMask;

// Shows the sub-mask of AnswerText for the caller's request (response: the parse of that answer,
// whose operator gives mst and bst). Returns the answer to the dialog's send, empty when the user
// closed it without sending; parsed receives that answer's parse when given.
QString ShowSubMask(TQVDRequest* Request, const TQVDResponse* Response, const QString& AnswerText,
                    QWidget* parent = nullptr, std::unique_ptr<TQVDResponse>* parsed = nullptr);

// Opens a link of a sub-mask: only web addresses, never local files or other schemes.
bool OpenSubMaskLink(const QString& address);
