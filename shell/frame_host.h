#pragma once
// What a frame or dialog may ask of the main window. The main window hands itself over this
// interface when it creates a frame; tests hand a fake.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "shell/session.h"
#include "xmlclient/booking_requests.h"

class QWidget;

class THalvexHost {
public:
    virtual ~THalvexHost() = default;

    // The signed-on session (header, user, code lists, flags).
    virtual THalvexSession& Session() = 0;
    // The window that dialogs of the frames are centred on and owned by.
    virtual QWidget* HostWindow() = 0;

    // The entry points through which the frames reach each other.
    // Opens a booking in the first booking tab (the bookings list).
    virtual void OpenBuchung(const THalvexFillQVDParams& Params) = 0;
    // Hands an offer to a booking tab (the search frame's "Buchen").
    virtual void OpenAngebot(const THalvexFillQVDParams& Params, bool NewTab, const QString& Caption,
                             int Tag) = 0;
    // Copies a customer field (Notes null) or the notes frame's traveller grids (Notes given) from the
    // booking frame Source, whose field or notes panel was left, to the other tabs of its
    // flight-hotel group.
    virtual void SyncKombiTabs(QWidget* Source, QWidget* Notes, const QString& FieldName, const QString& Text) = 0;
    // Shows the search page with its first search tab.
    virtual void ShowKVXD() = 0;

    // For the login dialog. The entries of the main window's skin box, and the choice of one.
    virtual QStringList SkinNames() { return {}; }
    virtual void ChooseSkin(int index) { (void)index; }
    // The user switch signed the session's new user on: the main window comes back and refreshes
    // its current page for that user.
    virtual void UserSwitched() {}
    // Posts the print document (the form data "query=...") to the online print service in the
    // print-centre page and brings that page to the front. A host without that page ignores it.
    virtual void ShowDruckcenter(const QByteArray& postBody) { Q_UNUSED(postBody); }
};
