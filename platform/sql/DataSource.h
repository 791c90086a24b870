#pragma once
// The bridge between a dataset and the controls that show and edit it. A DataSource points at a
// Query; data-aware controls attach a DataLink to the source and hear about the dataset opening
// and closing, changing state, scrolling and fields changing, and are asked to write what the
// user typed before a post or a move. Master-detail: a detail Query takes its parameters from the
// current row of a master DataSource (Query::SetMasterSource).

#include "sql/Query.h"

#include <functional>
#include <vector>

namespace sql {

class DataSource;

// One observer of a DataSource. Controls derive from it (or own one) and override what they need.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* Source() const { return source_; }
    void SetSource(DataSource* s);
    Query* DataSet() const;
    // The source is enabled and its dataset open.
    bool Active() const;
    // Inactive while not Active().
    DataSetState State() const;
    bool Editing() const;
    // Puts the dataset into edit state when the source allows it (AutoEdit); true when the
    // dataset is then in edit or insert state.
    bool Edit();

protected:
    friend class DataSource;
    virtual void ActiveChanged() {}          // opened, closed, source enabled or disabled
    virtual void StateChanged() {}           // browse, edit, insert
    virtual void DataSetChanged() {}         // rows changed as a whole (open, post, delete, refresh ...)
    virtual void DataSetScrolled() {}        // another row is current
    virtual void RecordChanged(Field*) {}    // a field of the current row was assigned
    virtual void UpdateData() {}             // write pending typed text into the fields now
    virtual void CheckBrowseMode() {}        // the dataset is about to move: throw to refuse

private:
    DataSource* source_ = nullptr;
};

class DataSource {
public:
    explicit DataSource(Query* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    Query* DataSet() const { return dataSet_; }
    void SetDataSet(Query* q);
    // A disabled source shows its links an inactive dataset and tells them nothing.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Whether a control may put the dataset into edit state when the user starts typing.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }

    DataSetState State() const;
    // Edit state on demand (see DataLink::Edit).
    bool Edit();

    // Callbacks, for code that needs no link of its own. OnDataChange gets the assigned field,
    // or nullptr when the row or the rows as a whole changed.
    std::function<void(DataSource&)> OnStateChange;
    std::function<void(DataSource&, Field*)> OnDataChange;
    std::function<void(DataSource&)> OnUpdateData;

    const std::vector<DataLink*>& Links() const { return links_; }

private:
    friend class Query;
    friend class DataLink;
    void addLink(DataLink* l);
    void removeLink(DataLink* l);
    void deliver(int notice, Field* f);
    void datasetGone();
    template <class F> void eachLink(F&& f);

    Query* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    std::vector<DataLink*> links_;
};

}  // namespace sql
