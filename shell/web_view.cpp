#include "shell/web_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

QString g_pluginPath;
bool g_tried = false;
IHalvexWebEngine* g_engine = nullptr;

}  // namespace

void SetWebEnginePluginPath(const QString& path)
{
    g_pluginPath = path;
}

bool WebEngineLoaded()
{
    return g_engine != nullptr;
}

bool WebEngineMissing()
{
    return g_tried && !g_engine;
}

namespace {

QString PluginPath()
{
    return g_pluginPath.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + kWebEnginePluginName
                                  : g_pluginPath;
}

}  // namespace

bool WebEngineExpected()
{
    return g_tried ? g_engine != nullptr : QFileInfo(PluginPath()).isFile();
}

IHalvexWebEngine* WebEngine()
{
    if (g_tried)
        return g_engine;
    g_tried = true;
    const QString path = PluginPath();
    // The loader stays loaded for the rest of the run: the views live in its code.
    auto* loader = new QPluginLoader(path, QCoreApplication::instance());
    if (QObject* instance = loader->instance())
        g_engine = qobject_cast<IHalvexWebEngine*>(instance);
    if (!g_engine)
        qWarning("Web engine not available: %s", qPrintable(loader->errorString()));
    return g_engine;
}
