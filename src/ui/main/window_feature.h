#pragma once

#include "app/data_changes.h"
#include "ui/main/command_registry.h"

#include <QList>

#include <functional>

class QDialog;
class QWidget;

namespace pinvara {

class ContactDetailsPanel;
class Form0;
struct ListContent;

// What a feature built above the main window (the editors, the exchange formats, the online
// services) may ask of the window.
class FeatureWindow {
public:
    virtual ~FeatureWindow() = default;

    // The main window as the parent of the feature's dialogs and the owner of its objects.
    virtual QWidget& widget() = 0;
    // The record of one kind a command is about: the id its parameter carries, else the row
    // selected in the list on show when that list shows records of this kind; 0 for none.
    virtual qint64 commandRecord(DataKind kind, const QString& parameter) const = 0;
    // Shows a window in the main window's place: the main window hides while it is open and comes
    // back when it closes.
    virtual void showOver(QDialog* window) = 0;
    // Brings the main window back after a window of the feature's own.
    virtual void showMainWindow() = 0;
    // The exit path: the session is saved and the program ends.
    virtual void exitProgram() = 0;
    // Runs `run` when the window's load step has ended (shown, hidden or behind the password).
    virtual void whenLoaded(std::function<void()> run) = 0;
    // Announces a written record; the list on show, when it shows records of this kind, selects
    // it as it follows.
    virtual void announceChange(DataKind kind, qint64 selectId) = 0;
    // The rows of the list on show when it is the list of `tab`; nullptr when another list shows.
    virtual const ListContent* shownList(int tab) const = 0;
    // The details of the contact selected in the contacts list.
    virtual ContactDetailsPanel& contactDetails() = 0;
    // The services that follow the window's own parts (the side panel, the tray, the upcoming
    // list) reach the whole window.
    virtual Form0& mainWindow() = 0;
};

// A feature sets itself up over the window and declares the commands it carries out. The program
// adds its features before the main window is made; the window builds its menus, shortcuts and
// dispatcher from every feature's declarations.
using WindowFeature = std::function<QList<Command>(FeatureWindow& window)>;

void add_window_feature(WindowFeature feature);
const QList<WindowFeature>& window_features();

} // namespace pinvara
