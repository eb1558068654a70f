#pragma once
// Parts the payment forms share: the customer fields with their captions, form buttons and the
// row of buttons at the bottom.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMap>
#include <QPushButton>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

#include "booking/mask_widgets.h"
#include "xmlclient/payment_mask_reader.h"

// The customer's entry fields by attribute name (objectName "df" + name).
using TCustomerFields = QMap<QString, TReplyEdit*>;

// Adds the customer fields to grid from row on (email: with "eMail"); returns the next free row.
int AddCustomerFields(QWidget* parent, QGridLayout* grid, int row, bool email, TCustomerFields& fields);
void FillCustomerFields(const TCustomerFields& fields, const std::optional<TAttrValues>& values);
TAttrValues ReadCustomerFields(const TCustomerFields& fields);

QPushButton* FormButton(QWidget* parent, const char* name, const QString& caption);
// Runs handler when button is clicked; an exception is shown, never passed to Qt.
void OnClick(QPushButton* button, const std::function<void()>& handler);

// The bottom row of a payment form: "Weiter mit:" and the buttons next on the left, "Drucken" (no
// function), "Senden" and "Schliessen" on the right.
struct TFormButtons {
    QPushButton* Drucken = nullptr;
    QPushButton* Senden = nullptr;
    QPushButton* Schliessen = nullptr;
};
QHBoxLayout* BottomButtons(QWidget* parent, std::initializer_list<QPushButton*> next, TFormButtons& out);

// The head row "Akt.Vorg.:" with dfprc and the fields that follow it; returns dfprc.
TReplyEdit* AddProcessRow(QWidget* parent, QGridLayout* grid, std::initializer_list<QWidget*> after);
TReplyEdit* FormEdit(QWidget* parent, const QString& name, int width = 0, bool upper = false, int typedLimit = 0);
// An edit field that only shows a value.
TReplyEdit* ShowEdit(QWidget* parent, const QString& name, int width = 0);
