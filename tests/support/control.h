#pragma once
// Finds a window's control by its objectName, the way a user finds it by its caption. A missing
// control or one of another kind fails the test.
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

template <class T>
T* Control(const QObject* root, const char* name)
{
    T* control = root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!control)
        throw std::runtime_error(std::string("no control ") + name + " of the wanted kind");
    return control;
}
