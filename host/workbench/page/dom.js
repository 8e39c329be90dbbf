"use strict";
// Shorthands for the page's elements, shared by every part of the page.
const $ = (id) => document.getElementById(id);

function cell(row, text) { const td = row.insertCell(); td.textContent = text; return td; }
