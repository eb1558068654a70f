/*
 * Builds the pieces the payment forms have in common: reply fields, buttons, the process row and
 * the block of customer rows. Each customer field is entered in a map under its attribute name,
 * and that map alone drives filling and reading, so a field added through the edit helper of
 * AddCustomerFields takes part in both. The widgets belong to their Qt parents; the returned and
 * stored pointers only refer to them.
 */
#include "booking/payment_form_parts.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/exception_guard.h"

namespace {

// The box's layout takes the widgets over as children of the box, whatever parent they were made
// with. The closing stretch keeps them together at the left.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* box = new QWidget(parent);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    for (QWidget* w : widgets)
        l->addWidget(w);
    l->addStretch(1);
    return box;
}

}  // namespace

// A width of 0 or less leaves the size to the layout, and a typedLimit of 0 means no limit.
TReplyEdit* FormEdit(QWidget* parent, const QString& name, int width, bool upper, int typedLimit)
{
    auto* e = new TReplyEdit(parent, name);
    if (width > 0)
        e->setFixedWidth(width);
    e->SetUpperCase(upper);
    e->SetTypedLimit(typedLimit);
    return e;
}

// Being read-only also exempts the field from the focus colour, so it does not look ready for
// entry.
TReplyEdit* ShowEdit(QWidget* parent, const QString& name, int width)
{
    TReplyEdit* e = FormEdit(parent, name, width);
    e->setReadOnly(true);
    return e;
}

QPushButton* FormButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default otherwise, and Enter in an entry field could then
    // press one of them.
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    return b;
}

// The handler is copied into the connection, so a temporary may be passed, but whatever it
// captures by reference must outlive the button. The button is also the context, so the connection
// ends with it.
void OnClick(QPushButton* button, const std::function<void()>& handler)
{
    QObject::connect(button, &QPushButton::clicked, button, [handler] { Guarded(handler); });
}

// The row comes back without a parent, so the caller has to put it into a layout. The stretch
// separates the form's own buttons at the left from the three common ones at the right.
QHBoxLayout* BottomButtons(QWidget* parent, std::initializer_list<QPushButton*> next, TFormButtons& out)
{
    auto* row = new QHBoxLayout;
    row->addWidget(PlainLabel(QStringLiteral("Weiter mit:"), parent));
    for (QPushButton* b : next)
        row->addWidget(b);
    row->addStretch(1);
    out.Drucken = FormButton(parent, "btnDrucken", QStringLiteral("Drucken"));
    out.Senden = FormButton(parent, "btnSenden", QStringLiteral("Senden"));
    out.Schliessen = FormButton(parent, "btnSchliessen", QStringLiteral("Schliessen"));
    row->addWidget(out.Drucken);
    row->addWidget(out.Senden);
    row->addWidget(out.Schliessen);
    return row;
}

// Takes row 0 of the grid, columns 0 and 1, so a form's further rows start at 1.
TReplyEdit* AddProcessRow(QWidget* parent, QGridLayout* grid, std::initializer_list<QWidget*> after)
{
    grid->addWidget(PlainLabel(QStringLiteral("Akt.Vorg.:"), parent), 0, 0);
    auto* head = new QWidget(parent);
    auto* l = new QHBoxLayout(head);
    l->setContentsMargins(0, 0, 0, 0);
    TReplyEdit* prc = FormEdit(parent, QStringLiteral("dfprc"), 110);
    l->addWidget(prc);
    for (QWidget* w : after) {
        // A label starts a new group and gets 12 extra pixels before it; other widgets follow at
        // the normal spacing.
        l->addSpacing(qobject_cast<QLabel*>(w) ? 12 : 0);
        l->addWidget(w);
    }
    l->addStretch(1);
    grid->addWidget(head, 0, 1);
    return prc;
}

// Fills nine grid rows and returns the next free one: starting at row 1 it returns 10.
int AddCustomerFields(QWidget* parent, QGridLayout* grid, int row, bool email, TCustomerFields& fields)
{
    // The attribute "sur" gives the object name "dfsur" and the map key "sur". Attributes must
    // differ, since a second insert under the same key would replace the first field in the map.
    auto edit = [&](const char* attr, int width, int limit = 0) {
        TReplyEdit* e = FormEdit(parent, QStringLiteral("df") + QLatin1String(attr), width, false, limit);
        fields.insert(QLatin1String(attr), e);
        return e;
    };
    auto label = [&](const char* text) { return PlainLabel(QString::fromUtf8(text), parent); };
    auto phone = [&](const char* a, const char* b, const char* c) {
        // A braced list is evaluated from left to right, so the fields are created in the order
        // shown, which Qt's default tab order follows.
        return Row(parent, {edit(a, 40), label("(0)"), edit(b, 60), edit(c, 110)});
    };

    grid->addWidget(label("Kundennr."), row, 0);
    grid->addWidget(Row(parent, {edit("csn", 110), label("Anrede"), edit("typ", 60), label("Titel:"), edit("tit", 80)}),
                    row, 1);
    ++row;
    grid->addWidget(label("Name"), row, 0);
    grid->addWidget(Row(parent, {edit("sur", 200), label("Vorname"), edit("pre", 160)}), row, 1);
    ++row;
    grid->addWidget(label("Strasse-Nr"), row, 0);
    grid->addWidget(Row(parent, {edit("str", 250), edit("sno", 50)}), row, 1);
    ++row;
    grid->addWidget(label("L  PLZ  Ort"), row, 0);
    grid->addWidget(Row(parent, {edit("cny", 40), edit("zip", 60), edit("cty", 196)}), row, 1);
    ++row;
    grid->addWidget(label("Postfach:"), row, 0);
    // Without email there is no "eml" key, so filling and reading pass it over. The birth date
    // takes 8 typed characters, though a longer text set by the program stays whole.
    if (email)
        grid->addWidget(Row(parent, {edit("pob", 110), label("Geb.Dat:"), edit("geb", 80, 8), label("eMail"),
                                     edit("eml", 220)}),
                        row, 1);
    else
        grid->addWidget(Row(parent, {edit("pob", 110), label("Geb.Dat:"), edit("geb", 80, 8)}), row, 1);
    ++row;
    grid->addWidget(label("Geschäft: +"), row, 0);
    grid->addWidget(phone("po1", "po2", "po3"), row, 1);
    ++row;
    grid->addWidget(label("Privat: +"), row, 0);
    grid->addWidget(phone("pp1", "pp2", "pp3"), row, 1);
    ++row;
    grid->addWidget(label("Mobil: +"), row, 0);
    grid->addWidget(phone("pm1", "pm2", "pm3"), row, 1);
    ++row;
    grid->addWidget(label("Fax: +"), row, 0);
    grid->addWidget(phone("fa1", "fa2", "fa3"), row, 1);
    return row + 1;
}

// No values at all leaves the fields as they are, whereas a set that lacks an attribute empties
// that field. setText does not count as user input, so the typing rules do not alter the text.
void FillCustomerFields(const TCustomerFields& fields, const std::optional<TAttrValues>& values)
{
    if (!values)
        return;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        it.value()->setText(values->value(it.key()));
}

// Every field in the map gets an entry, with an empty text where nothing was entered, and the
// texts are taken untrimmed.
TAttrValues ReadCustomerFields(const TCustomerFields& fields)
{
    TAttrValues values;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        values.insert(it.key(), it.value()->text());
    return values;
}
