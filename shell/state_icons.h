#pragma once
// Small round marks of the shell's grids: a green tick and a red cross.
#include <QIcon>

QIcon TickMarkIcon();
QIcon CrossMarkIcon();
