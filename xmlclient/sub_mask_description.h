#pragma once
// A server-described sub-mask as the booking service sends it: title, result text and rows of
// elements (texts, inputs, radio buttons, links, drop-down lists, separator lines) plus the
// navigation row with its buttons. Read line by line with the plain substring rules of the answer
// lines; the dialog that shows it computes its layout from this value.
#include <QString>
#include <QStringList>

#include <vector>

enum class TSubControlKind { Text, Input, Radio, Link, Select, Line, Button, NavButton };

struct TSubControl {
    TSubControlKind Kind = TSubControlKind::Text;
    QString Id;           // the element's id (at most 255 characters); "+" / "-" for navigation buttons
    int Col = 0;
    int Len = 0;
    bool Enabled = false;   // ena is 1 (navigation buttons: always)
    QString Text;         // txt, entities decoded (the caption of a navigation button)
    QString RawText;      // txt exactly as the answer carried it
    bool Bold = false;    // dstyle says bold
    QStringList Options;  // drop-down list: the option texts after the empty first item
    int Selected = -1;    // drop-down list: selected item index (0 is the empty item), -1 for none
};

struct TSubRow {
    QString Id;
    bool Navigation = false;
    std::vector<TSubControl> Controls;   // in the order of creation

    // The n-th control of a kind (from 0), nullptr when there are fewer.
    const TSubControl* Nth(TSubControlKind kind, int n) const;
    int CountOf(TSubControlKind kind) const;
};

struct TSubMaskDescription {
    QString Caption = QStringLiteral("Teilmasken-Formular");
    QString ResultText;
    std::vector<TSubRow> Rows;
};

inline const QString kSubMaskDefaultCaption = QStringLiteral("Teilmasken-Formular");

TSubMaskDescription ReadSubMaskDescription(const QString& answer);

// The fragment with the value of attribute name replaced: up to and including the first double quote
// at or after the first name="…, then value, then the rest from the next double quote on. A fragment
// that does not carry the attribute comes back unchanged.
QString PatchOperatorAttr(const QString& fragment, const QString& name, const QString& value);
