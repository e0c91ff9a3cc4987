% Patterns of "meshGraph" and "dofGraph" against the ones sparse() builds from the same mesh,
% and element matrices added in place by "asmsparse" against sparse(I,J,V) of the same
% contributions, for every form of element values and both settings of the lower flag.

%!shared N, stride, first, cnt, npe, conn, slot_count, slot_start, dofs, D, elements
%! % A 3-by-3 grid of nodes 0..8 and an unused node 9. Group 1: two quads. Group 2: three
%! % triangles (three of the four entries read; the fourth, node 9, never is); one lists node 4
%! % twice, one has a negative entry.
%! N = 10; stride = 4;
%! conn = int32 ([0 1 4 3, 1 2 5 4, 3 4 7 9, 4 4 8 9, 7 -1 6 9]');
%! first = int32 ([0 2]); cnt = int32 ([2 3]); npe = int32 ([4 3]);
%! % Two DOFs per node, 2k and 2k+1, except node 6 (none) and node 2 (its second slot empty).
%! slot_count = int32 (2 * ones (N, 1)); slot_count(7) = 0;
%! slot_start = int32 (2 * (0:N-1)');
%! dofs = int32 (0:2*N-1)'; dofs(6) = -1;
%! D = 2 * N;
%! % Node lists of the elements (0-based entries as read by the graphs).
%! elements = {};
%! for g = 1:2
%!   for e = first(g):first(g)+cnt(g)-1
%!     elements{end+1} = double (conn(e*stride + (1:npe(g))))';
%!   end
%! end

%!function A = node_pattern (N, elements)
%!  A = sparse (N, N);
%!  for k = 1:numel (elements)
%!    nodes = elements{k}(elements{k} >= 0) + 1;
%!    A(nodes, nodes) = 1;
%!  end
%!endfunction

%!function d = element_dofs (nodes, slot_count, slot_start, dofs)
%!  % Global DOFs of an element, node by node, -1 where a node or slot carries none.
%!  d = [];
%!  for a = nodes
%!    if a < 0 || slot_count(a+1) == 0
%!      d = [d, -1, -1];
%!    else
%!      d = [d, double(dofs(slot_start(a+1) + (1:2)))'];
%!    end
%!  end
%!endfunction

%!function map = packed_map (n)
%!  [j, i] = ndgrid (1:n, 1:n);
%!  lo = min (i, j); hi = max (i, j);
%!  map = int32 (lo + hi .* (hi - 1) / 2);
%!endfunction

%!function check_pattern (G, P)
%!  % Same pattern as P, every stored value 1, rows sorted within each column.
%!  assert (issparse (G));
%!  assert (size (G), size (P));
%!  assert (isequal (spones (G), spones (P)));
%!  assert (nnz (G), nnz (P));
%!  assert (all (nonzeros (G) == 1));
%!  [i, j] = find (G);
%!  assert (issorted (j * (rows (G) + 1) + i));
%!endfunction

%!test
%! G = velmat ('meshGraph', N, 2, stride, first, cnt, npe, conn);
%! check_pattern (G, node_pattern (N, elements));
%! assert (nnz (G(:, 10)), 0);   % the unused node
%! B = sparse (N, D);
%! for a = 0:N-1
%!   for s = 1:slot_count(a+1)
%!     d = dofs(slot_start(a+1) + s);
%!     if d >= 0, B(a+1, d+1) = 1; end
%!   end
%! end
%! DG = velmat ('dofGraph', G, D, slot_count, slot_start, dofs);
%! check_pattern (DG, spones (B' * G * B));
%! assert (nnz (DG(:, 14)), 0);   % a DOF of node 6 carries nothing: numbered but unused

%!test
%! % Random symmetric element matrices added with a packed map, as full values and as sparse
%! % element matrices; with the lower flag K stores only its lower triangle.
%! rand ('seed', 7);
%! G = velmat ('meshGraph', N, 2, stride, first, cnt, npe, conn);
%! DG = velmat ('dofGraph', G, D, slot_count, slot_start, dofs);
%! for lower = [0 1]
%!   P = spones (DG);
%!   if lower, P = tril (P); end
%!   K = {spones(P), spones(P), spones(P)};   % the same pattern, separate data
%!   for f = 1:3, velmat ('fillvalue', K{f}, 0); end
%!   I = []; J = []; V = [];
%!   for k = 1:numel (elements)
%!     d = element_dofs (elements{k}, slot_count, slot_start, dofs);
%!     n = numel (d);
%!     Ke = rand (n); Ke = Ke + Ke';
%!     desc = int32 ([n 1 lower d]);
%!     velmat ('asmsparse', K{1}, desc, Ke(triu (true (n))), packed_map (n));
%!     desc(2) = 0;
%!     velmat ('asmsparse', K{2}, desc, Ke, int32 (reshape (1:n*n, n, n)));
%!     velmat ('asmsparse', K{3}, desc, sparse (Ke));
%!     [jj, ii] = ndgrid (1:n, 1:n);
%!     keep = d(jj) >= 0 & d(ii) >= 0;
%!     if lower, keep = keep & d(jj) >= d(ii); end
%!     I = [I; d(jj(keep))' + 1]; J = [J; d(ii(keep))' + 1]; V = [V; Ke(keep)];
%!   end
%!   R = sparse (I, J, V, D, D);
%!   for f = 1:3
%!     assert (norm (full (K{f} - R), 'fro') / norm (full (R), 'fro') < 1e-14);
%!   end
%! end

%!test
%! % The caller's matrix changes in place, also seen through another variable sharing it.
%! K = speye (3);
%! L = K;
%! velmat ('asmsparse', K, int32 ([1 0 0 2]), 5, int32 (1));
%! assert (full (L(3, 3)), 6);
%! velmat ('fillvalue', L, 2);
%! assert (full (diag (K))', [2 2 2]);
%! x = zeros (1, 4);
%! velmat ('asm_full', x, int32 ([3 -1 0]), [1 2 3]);
%! assert (x, [3 0 0 1]);
%! velmat ('insertval', x, 1, [7 8 9], 1, 2);
%! assert (x, [3 8 9 1]);
%! copy = x;
%! velmat ('insertval', x, 0, [5 6], 0, 2);
%! assert (copy, [5 6 9 1]);  % a variable sharing the data sees the change too

%!error <Non-existent matrix item!> velmat ('asmsparse', speye (2), int32 ([2 0 0 0 1]), [1 2; 3 4], int32 ([1 2; 3 4]))
%!error <Number of values does not match triangle!> velmat ('asmsparse', speye (3), int32 ([3 1 0 0 1 2]), zeros (3), int32 (ones (3)))
%!error <dof 1 of the element is 3> velmat ('asmsparse', speye (3), int32 ([2 0 0 0 3]), zeros (2), int32 ([1 2; 3 4]))
%!error <position map entry> velmat ('asmsparse', speye (2), int32 ([2 0 0 0 1]), zeros (2), int32 ([1 2; 3 9]))
%!error <insert\(\): result vector too small!> velmat ('insertval', zeros (1, 3), 1, 1:3, 0, 3)
%!error <asm_full: position 1 is 3> velmat ('asm_full', zeros (1, 3), int32 (3), 1)
%!error <meshGraph: element 0 lists node 2> velmat ('meshGraph', 2, 1, 2, int32 (0), int32 (1), int32 (2), int32 ([0 2]))
%!error <ERR_VerificationFail!> velmat ('dofGraph', sparse (ones (2)), 1, int32 ([1 1]), int32 ([0 1]), int32 ([0 0]))
