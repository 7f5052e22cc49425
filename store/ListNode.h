// ListNode: the link interface through which the page list chains its pages.
#pragma once

class ListNode {
public:
    virtual ListNode* Next() = 0;
    virtual ListNode* Prev() = 0;
    virtual void SetNext(ListNode* node) = 0;
    virtual void SetPrev(ListNode* node) = 0;

protected:
    ~ListNode() = default;
};
