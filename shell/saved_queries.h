#pragma once
// Saved queries: one file per query holding the request text of a search tab or a booking tab, in a
// folder per kind below the user's data folder. No widget in here: the main window asks for names,
// shows the boxes and names the tabs; these functions only touch the files.
#include <QString>
#include <QStringList>

inline constexpr int kSearchQueryKind = 0;
inline constexpr int kBookingQueryKind = 1;

// Texts of the saved queries.
extern const char* const kUnknownRequestFormatText;
extern const char* const kQueryFolderFailedText;    // %1: the folder
extern const char* const kQueryFileCreateText;      // %1: the file
extern const char* const kQueryFileOpenText;        // %1: the file
extern const char* const kRenameFailedText;
extern const char* const kDeleteFailedText;         // %1: the query's name
extern const char* const kMissingQueryFolderText;   // %1: the folder
extern const char* const kNoQueryText;
extern const char* const kBookingNameMissingText;
extern const char* const kSearchNameMissingText;
extern const char* const kQueryNameCaption;
extern const char* const kNewQueryNameCaption;
extern const char* const kQueryNamePrompt;
extern const char* const kDeleteQuestionText;

// The folder of a kind: userDir (ending in a separator) + "KVX/" or "QVD/". Any other kind raises
// kUnknownRequestFormatText.
QString QueryFolder(const QString& userDir, int kind);
// The folder the load list shows: userDir + "QVD" for booking queries, + "KVX" for any other kind.
QString RequestListFolder(const QString& userDir, int kind);

// Whether a typed name may name a query file: never empty, ".", "..", a name starting with '.' (the
// list would hide it), nor one holding '/' or a zero character, so that every file stays in its
// folder.
bool IsAcceptedQueryName(const QString& name);

// Writes text as 8-bit characters, nothing before or after it, to the folder of kind under name.
// An empty name does nothing. Raises when the folder cannot be made, or, as for any name the file
// system refuses, with kQueryFileCreateText; an existing query is only replaced once the new one
// is written in full, and a write that fails (a full disk) raises EFileWriteError.
void SaveRequest(const QString& userDir, const QString& text, const QString& name, int kind);

// Renames a query file when both names are given (creating the folder when it is missing). An
// existing query of the new name is never replaced. Returns the error box to show; empty when done.
QString RenameRequest(const QString& userDir, const QString& oldName, const QString& newName, int kind);

// Deletes a query file. Returns the error box to show; empty when done.
QString DeleteRequest(const QString& userDir, const QString& name, int kind);

// The entries of the load list: the names of the files in folder that match one of the ';'-separated
// parts of mask, in name order (case aside). Hidden names, and so the temporary files of saves, are
// never among them.
QStringList RequestNames(const QString& folder, const QString& mask = QStringLiteral("*"));

// The whole content of a query file read as 8-bit text; raises kQueryFileOpenText when it cannot
// be read.
QString ReadRequest(const QString& folder, const QString& name);
