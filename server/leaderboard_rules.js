// The server's own rules for the leaderboard's documents, installed as the design document
// "_design/leaderboard" of the leaderboard database. CouchDB (and PouchDB Server) runs this
// function on every write and refuses the write when it throws.
'use strict';

function validate(newDoc, oldDoc, userCtx, secObj) {
  if (newDoc._deleted) return;  // a trim deletes any document
  // Design documents are the server's own: only its admins may write them.
  if (newDoc._id.indexOf('_design/') === 0) return;
  function isInteger(v) { return typeof v === 'number' && Math.floor(v) === v; }
  var keys = Object.keys(newDoc).filter(function (k) { return k.charAt(0) !== '_'; }).sort();
  if (keys.join(',') !== 'ID,Name,Point')
    throw({forbidden: 'a document holds exactly ID, Name and Point'});
  if (!isInteger(newDoc.ID) || newDoc.ID < 0 || String(newDoc.ID) !== newDoc._id)
    throw({forbidden: '_id must be ID in decimal'});
  if (typeof newDoc.Name !== 'string') throw({forbidden: 'Name must be text'});
  // Code points, not UTF-16 units; written for the oldest JavaScript CouchDB may run.
  var characters = newDoc.Name.replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]/g, '_').length;
  if (characters < 1 || characters > 32) throw({forbidden: 'Name must be 1 to 32 characters'});
  if (/[\u0000-\u001f\u007f-\u009f]/.test(newDoc.Name))
    throw({forbidden: 'Name must hold no control characters'});
  if (!isInteger(newDoc.Point) || newDoc.Point < 0)
    throw({forbidden: 'Point must be a non-negative integer'});
}

module.exports = {
  _id: '_design/leaderboard',
  validate_doc_update: validate.toString(),
};
