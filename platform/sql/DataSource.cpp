/*
 * Connects a dataset with its observers and passes its notices on to them. A link registers
 * through SetSource and a source registers with its Query through SetDataSet; both leave the old
 * partner before joining the new one. Notices enter at deliver, which tells the links through
 * eachLink and then calls the matching callback, if one is set. The pointers own nothing, so the
 * destructors undo the registrations.
 */
#include "sql/DataSource.h"

#include <algorithm>

namespace sql {

// ---- DataLink ----

DataLink::~DataLink() {
    if (source_) source_->removeLink(this);
}

void DataLink::SetSource(DataSource* s) {
    if (s == source_) return;
    if (source_) source_->removeLink(this);
    source_ = s;
    if (source_) source_->addLink(this);
    // Told once, after both link lists are settled, so State() already answers for the new source,
    // or Inactive for none.
    ActiveChanged();
}

Query* DataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool DataLink::Active() const { return source_ && source_->State() != DataSetState::Inactive; }

DataSetState DataLink::State() const { return source_ ? source_->State() : DataSetState::Inactive; }

bool DataLink::Editing() const {
    const DataSetState s = State();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

bool DataLink::Edit() { return source_ && source_->Edit(); }

// ---- DataSource ----

DataSource::DataSource(Query* dataSet) { SetDataSet(dataSet); }

DataSource::~DataSource() {
    if (dataSet_) dataSet_->detachSource(this);
    // A copy, because ActiveChanged may change links_. source_ is cleared before the call, so the
    // link reads Inactive and will not call back into this source when it detaches later.
    const auto links = links_;
    for (DataLink* l : links) {
        l->source_ = nullptr;
        l->ActiveChanged();
    }
}

void DataSource::SetDataSet(Query* q) {
    if (q == dataSet_) return;
    if (dataSet_) dataSet_->detachSource(this);
    dataSet_ = q;
    if (dataSet_) dataSet_->attachSource(this);
    eachLink([](DataLink* l) { l->ActiveChanged(); });
    if (OnStateChange) OnStateChange(*this);
}

void DataSource::datasetGone() {
    dataSet_ = nullptr;
    eachLink([](DataLink* l) { l->ActiveChanged(); });
    if (OnStateChange) OnStateChange(*this);
}

void DataSource::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    eachLink([](DataLink* l) { l->ActiveChanged(); });
    if (OnStateChange) OnStateChange(*this);
}

DataSetState DataSource::State() const {
    if (!enabled_ || !dataSet_) return DataSetState::Inactive;
    return dataSet_->State();
}

bool DataSource::Edit() {
    if (!enabled_ || !dataSet_ || !dataSet_->Active()) return false;
    const DataSetState s = dataSet_->State();
    // A dataset already being edited counts as success even with autoEdit_ off; the flag only
    // blocks the step from Browse.
    if (s == DataSetState::Edit || s == DataSetState::Insert) return true;
    if (!autoEdit_ || s != DataSetState::Browse) return false;
    dataSet_->Edit();
    const DataSetState now = dataSet_->State();
    return now == DataSetState::Edit || now == DataSetState::Insert;
}

void DataSource::addLink(DataLink* l) {
    if (std::find(links_.begin(), links_.end(), l) == links_.end()) links_.push_back(l);
}

void DataSource::removeLink(DataLink* l) { links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end()); }

template <class F> void DataSource::eachLink(F&& f) {
    // A link may detach itself (or others) while it is told.
    const auto links = links_;
    // The lookup compares pointers without following them, so a link destroyed earlier in the
    // round is skipped. One added during the round waits for the next notice.
    for (DataLink* l : links)
        if (std::find(links_.begin(), links_.end(), l) != links_.end()) f(l);
}

void DataSource::deliver(int notice, Field* field) {
    // Notices are dropped while disabled, not queued; SetEnabled sends ActiveChanged when the
    // source comes back.
    if (!enabled_) return;
    using N = Query::Notice;
    switch (N(notice)) {
        case N::Active:
            eachLink([](DataLink* l) { l->ActiveChanged(); });
            if (OnStateChange) OnStateChange(*this);
            break;
        case N::State:
            eachLink([](DataLink* l) { l->StateChanged(); });
            if (OnStateChange) OnStateChange(*this);
            break;
        case N::DataSet:
            eachLink([](DataLink* l) { l->DataSetChanged(); });
            if (OnDataChange) OnDataChange(*this, nullptr);
            break;
        case N::Scroll:
            eachLink([](DataLink* l) { l->DataSetScrolled(); });
            if (OnDataChange) OnDataChange(*this, nullptr);
            break;
        case N::FieldChange:
            eachLink([field](DataLink* l) { l->RecordChanged(field); });
            if (OnDataChange) OnDataChange(*this, field);
            break;
        case N::UpdateRecord:
            eachLink([](DataLink* l) { l->UpdateData(); });
            if (OnUpdateData) OnUpdateData(*this);
            break;
        case N::CheckBrowse:
            // A link that throws ends the round: the links after it are not asked, and the
            // exception reaches the caller of deliver.
            eachLink([](DataLink* l) { l->CheckBrowseMode(); });
            break;
    }
}

}  // namespace sql
