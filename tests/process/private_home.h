#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace pinvara::test {

// The environment of a program started as a user whose home, settings, data and runtime folders
// are all inside `home`, with no windowing system, so a run never touches the real user's files.
inline QProcessEnvironment private_home_environment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace pinvara::test
