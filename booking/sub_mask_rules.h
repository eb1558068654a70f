#pragma once
// The rules of the sub-mask dialog: where each generated control goes, and the reply text the
// dialog sends: the answer's mask lines with each control's value written into its line.
#include <QString>
#include <QStringList>

#include <vector>

#include "xmlclient/sub_mask_description.h"

// Geometry of a control relative to its row panel; a width or height of -1 means "sized to its text".
struct TSubGeometry {
    int Left = 0;
    int Top = 0;
    int Width = -1;
    int Height = -1;
};

inline constexpr int kSubMaskClientWidth = 1000;
inline constexpr int kSubTopPanelHeight = 35;
inline constexpr int kSubNavigationPanelHeight = 33;
inline constexpr int kSubRowHeight = 26;

struct TSubRowLayout {
    TSubGeometry Panel;
    std::vector<TSubGeometry> Controls;   // parallel to the row's controls
};

struct TSubMaskLayout {
    int ClientWidth = kSubMaskClientWidth;
    int ClientHeight = 0;
    std::vector<TSubRowLayout> Rows;
};

TSubMaskLayout LayoutSubMask(const TSubMaskDescription& description);

// Maximum length of an input field: len, 0 for no limit.
inline int SubInputMaxLength(const TSubControl& c) { return c.Len > 0 ? c.Len : 0; }

// What the user left in the controls of one row, in the row's order per kind.
struct TSubRowState {
    std::vector<QString> Inputs;   // text of each input field
    std::vector<bool> Radios;      // selected
    std::vector<QString> Selects;  // shown text of each drop-down list
    std::vector<bool> Buttons;     // pressed mark of each button (navigation buttons included)
};

// The lines of answer from the first whose lower-cased text contains "<mask typ" up to and including
// the next one (from that line on) that contains "/mask>", or to the end; empty when there is none.
QStringList SubMaskReplyRange(const QString& answer);

// Line writers of the reply; each returns whether it found its line.
bool SetInputTxt(QStringList& lines, const QString& id, const QString& value, const QString& kind);
bool SetButtonTxt(QStringList& lines, const QString& id, const QString& value);
bool SetNavigationPgc(QStringList& lines, const QString& value);
bool KeepSelectedOption(QStringList& lines, const QString& id, const QString& text);

// The whole reply for the Mask slot: CR LF, then every line of the range with its CR LF, the
// controls' values written back row by row. Empty when the answer has no reply range.
QString BuildSubMaskReply(const QString& answer, const TSubMaskDescription& description,
                          const std::vector<TSubRowState>& states);
