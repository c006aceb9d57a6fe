#pragma once

// The user's acts on the plain form core as the tables of the core's tests write them, shared by
// test_form_core and test_share.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "form/form1.h"

namespace tarvelo::testing {

// The control of the given name ("ABC_TXT(0)", "Area_VSB"); fails the test if there is none.
inline form::Id Named(const form::Form1& f, const QString& name) {
  for (int id = 0; id < form::kControlCount; ++id) {
    if (QString::fromStdString(f[form::Id(id)].name) == name) return form::Id(id);
  }
  qFatal("no control named %s", qPrintable(name));
}

// Runs one act of a table row on the form. Acts:
//   type NAME TEXT      the user's whole text of a box after an edit ("" for an empty text)
//   scroll NAME VALUE   a slider step or a drag's release to VALUE
//   check NAME 0|1      an "Exp 1/t" box unticked or ticked
//   click NAME          a button pressed
//   key LETTER          Alt with a letter
//   ok                  the message box closed
//   close               the window's frame closed
inline void Act(form::Form1& f, const QString& act) {
  const QStringList word = act.trimmed().split(' ');
  const QString& verb = word[0];
  const auto arg = [&word](int i) { return i < word.size() ? word[i] : QString(); };
  if (verb == "type") {
    const QString text = arg(2) == "\"\"" ? QString() : word.mid(2).join(' ');
    f.UserTypes(Named(f, arg(1)), text.toStdString());
  } else if (verb == "scroll") {
    f.UserScrolls(Named(f, arg(1)), arg(2).toInt());
  } else if (verb == "check") {
    f.UserChecks(Named(f, arg(1)), arg(2) == "1");
  } else if (verb == "click") {
    f.UserClicks(Named(f, arg(1)));
  } else if (verb == "key") {
    f.UserPressesAccessKey(arg(1).toLatin1().at(0));
  } else if (verb == "ok") {
    f.MessageClosed();
  } else if (verb == "close") {
    f.UserCloses();
  } else {
    qFatal("unknown act %s", qPrintable(act));
  }
}

// Acts joined by ";".
inline void RunActs(form::Form1& f, const QString& acts) {
  for (const QString& act : acts.split(';', Qt::SkipEmptyParts)) Act(f, act);
}

}  // namespace tarvelo::testing
