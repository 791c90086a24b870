/*
 * Keeps one active language and pushes it to the texts that depend on it. A change in
 * LanguageDispatcher swaps Qt's own translator first and then emits LanguageChanged, on which each
 * Translations table sets its registered properties again. Named strings are not pushed: String
 * picks the language at the moment of the call.
 */
#include "ui/Translation.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <memory>

namespace ui {

LanguageDispatcher& LanguageDispatcher::Instance()
{
    // Goes with the library that holds it: a module unloaded by its host leaves nothing behind.
    static LanguageDispatcher d;
    return d;
}

void LanguageDispatcher::SetActiveLanguage(int language)
{
    // The same language emits nothing, but Qt's texts are tried again, as an earlier attempt may
    // have come before the application object existed.
    if (language == language_) {
        InstallQtTranslations();
        return;
    }
    // Stored before the install, which reads it back through ActiveLanguage.
    language_ = language;
    InstallQtTranslations();
    emit LanguageChanged(language);
}

namespace {
struct QtTexts {
    // Owned here, because installTranslator takes no ownership; it has to leave the application
    // before it is destroyed.
    std::unique_ptr<QTranslator> translator;
    int language = 0;
};
QtTexts& qtTexts()
{
    static QtTexts t;
    return t;
}
}  // namespace

void InstallQtTranslations()
{
    QtTexts& t = qtTexts();
    const int language = ActiveLanguage();
    if (!QCoreApplication::instance() || (t.translator && t.language == language))
        return;
    // The old translator goes before the new one is loaded, so a missing file leaves Qt's English
    // texts, not those of the previous language.
    RemoveQtTranslations();
    // English is Qt's own language.
    const QString file = language == Spanish ? QStringLiteral("qtbase_es")
                         : language == English ? QString()
                                               : QStringLiteral("qtbase_pt_BR");
    if (file.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    t.translator = std::move(translator);
    t.language = language;
}

void RemoveQtTranslations()
{
    QtTexts& t = qtTexts();
    if (t.translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(t.translator.get());
    t.translator.reset();
    t.language = 0;
}

int ActiveLanguage() { return LanguageDispatcher::Instance().ActiveLanguage(); }
void SetActiveLanguage(int language) { LanguageDispatcher::Instance().SetActiveLanguage(language); }

QString Pick(const QString& pt, const QString& es, const QString& en, int language)
{
    if (language == Spanish && !es.isEmpty())
        return es;
    if (language == English && !en.isEmpty())
        return en;
    return pt;
}

Translations::Translations(QObject* owner) : QObject(owner)
{
    // With this as the context object, the connection ends when the table is destroyed.
    connect(&LanguageDispatcher::Instance(), &LanguageDispatcher::LanguageChanged, this, [this] { Apply(); });
}

void Translations::Set(QObject* target, const char* property, const QString& pt, const QString& es,
                       const QString& en)
{
    // Leaves one entry per target and property, so a later registration replaces the earlier one.
    Remove(target, property);
    entries_.push_back({target, QByteArray(property), pt, es, en});
    apply(entries_.back());
}

void Translations::Remove(QObject* target, const char* property)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.target == target && e.property == property; });
}

void Translations::Caption(QObject* target, const QString& pt, const QString& es, const QString& en)
{
    const char* prop = "text";
    // A widget without a parent counts as a window, so a label registered before it is placed in
    // one would get "windowTitle" instead of "text".
    if (auto* w = qobject_cast<QWidget*>(target); w && w->isWindow())
        prop = "windowTitle";
    else if (target->metaObject()->indexOfProperty("title") >= 0 && target->metaObject()->indexOfProperty("text") < 0)
        prop = "title";
    Set(target, prop, pt, es, en);
}

void Translations::Hint(QObject* target, const QString& pt, const QString& es, const QString& en)
{
    Set(target, "toolTip", pt, es, en);
}

void Translations::SetString(const QString& key, const QString& pt, const QString& es, const QString& en)
{
    std::erase_if(strings_, [&](const Str& s) { return s.key == key; });
    strings_.push_back({key, pt, es, en});
}

QString Translations::String(const QString& key) const
{
    for (const auto& s : strings_)
        if (s.key == key)
            return Pick(s.pt, s.es, s.en);
    return {};
}

void Translations::apply(const Entry& e) const
{
    // The QPointer turns null when the target is destroyed, so its entry is skipped.
    if (e.target)
        e.target->setProperty(e.property.constData(), Pick(e.pt, e.es, e.en));
}

void Translations::Apply()
{
    for (const auto& e : entries_)
        apply(e);
}

}  // namespace ui
