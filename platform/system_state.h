#pragma once
// Questions to the operating system that the Windows original put to its own APIs.
#include <QString>

// True only when NetworkManager (system bus) reports that networking was switched off by the user.
// No NetworkManager, no system bus or any failure of the query: online (false).
bool IsInternetOffline();
// Test hook: forces the answer of IsInternetOffline (unset: ask NetworkManager).
void SetInternetOfflineForTests(int state);   // -1 unset, 0 online, 1 offline

// The desktop's minimise/restore animation is not a per-program setting on Linux desktops:
// this does nothing.
void SetWindowAnimation(bool on);

// The user's data folder (XDG data home, e.g. ~/.local/share), no trailing separator.
QString UserDataFolder();
// First IPv4 address of a running non-loopback interface, else "127.0.0.1".
QString LocalIpAddress();
// First hardware address of a non-loopback interface as Qt prints it ("AA:BB:CC:DD:EE:FF"), else empty.
QString FirstMacAddress();
