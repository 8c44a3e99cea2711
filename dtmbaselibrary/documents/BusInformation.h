#pragma once

#include "dtmbaselibrary/contracts/IPersistence.h"
#include "dtmbaselibrary/foundation/Location.h"
#include "platform/xml/Node.h"

#include <functional>
#include <memory>
#include <mutex>

// A device's address on its bus: the BusInformation element of a parameter document, kept as values.
// Any thread may use it.
class CBusInformation : public IPersistence {
public:
    // Unlike Parse this takes an empty address, so whatever was saved loads again.
    void LoadFromXML(const std::wstring& text) override;
    std::wstring GetXML() const override { return Write(); }
    bool IsDirty() const override;
    void ClearDirty() override;

    // A text without this form's element empties the object. A text that is refused changes nothing, and so is one
    // whose values a parameter document could not take back.
    void Parse(const std::wstring& text);
    std::wstring Write() const;
    // The element, in a document of its own.
    xml::Node GetNode() const;

    bool HasAddress() const { return !GetAddress().empty(); }
    // The access rights don't count.
    bool IsEqual(const CBusInformation& other) const;
    virtual std::unique_ptr<CBusInformation> Clone() const = 0;

protected:
    // How one protocol writes its address.
    struct Form {
        std::wstring element;
        // Selects nothing in a text that holds no bus information of this form.
        std::wstring presenceQuery;
        // The address comes first.
        std::vector<std::wstring> requiredAttributes;
        CLocation parseLocation;
        CLocation getNodeLocation;
    };

    // The form outlives the object.
    explicit CBusInformation(const Form& form);
    // The copy is dirty.
    CBusInformation(const CBusInformation& other);

    std::wstring GetAddress() const;
    void SetAddress(const std::wstring& address);

private:
    struct Values {
        std::vector<std::wstring> required;
        std::wstring readAccess;
        std::wstring writeAccess;
    };
    enum class EmptyAddress { Refuse, Accept };

    Values EmptyValues() const;
    Values Read(const std::wstring& text, EmptyAddress emptyAddress) const;
    std::wstring WriteOf(const Values& values) const;
    void RequireWritable(const Values& values) const;
    Values GetValues() const;
    void SetValues(Values values, bool dirty);

    const Form& m_form;
    mutable std::mutex m_mutex;
    Values m_values;
    bool m_dirty = true;
};

// Makes the bus information of a bus category; null for a category that it doesn't know.
using BusInformationFactory = std::function<std::unique_ptr<CBusInformation>(const std::wstring& busCategory)>;
