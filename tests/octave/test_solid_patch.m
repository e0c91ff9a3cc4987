% Constant-strain patch test: a distorted mesh of each solid, assembled with sparse(), with
% the boundary nodes moved by a linear field, reproduces that field at the inner nodes.

%!test
%! names = {'tetra4', 'hexa8', 'penta6', 'tetra10', 'hexa20', 'penta15'};
%! cells = [3 3 3 2 2 2];
%! H = [1e-3 4e-4 -2e-4; -3e-4 2e-3 5e-4; 6e-4 -1e-4 -1.5e-3];
%! t = [0.01 -0.02 0.03];
%! laws = {2, [200 0.3]; 1, [300 40 250 35 55 280 70 60 90]};
%! for k = 1:numel(names)
%!   [node, elt] = solid_mesh(names{k}, cells(k), 0.25);
%!   nn = 3 * rows(node); ne = 3 * columns(elt);
%!   for law = 1:rows(laws)
%!     I = []; J = []; V = [];
%!     for e = 1:rows(elt)
%!       X = node(elt(e, :), :);
%!       Ke = solid_unpack(solid_call(names{k}, 1, X, 'law', laws{law, 1}, ...
%!                                    'elastic', laws{law, 2}), ne);
%!       dof = reshape(3 * (elt(e, :) - 1) + (1:3)', [], 1);
%!       [r, c] = ndgrid(dof, dof);
%!       I = [I; r(:)]; J = [J; c(:)]; V = [V; Ke(:)];
%!     end
%!     K = sparse(I, J, V, nn, nn);
%!     exact = reshape((node * H.' + t).', [], 1);
%!     fixed = any(node < 1e-12 | node > 1 - 1e-12, 2);
%!     free = reshape(3 * (find(~fixed) - 1)' + (1:3)', [], 1);
%!     bound = reshape(3 * (find(fixed) - 1)' + (1:3)', [], 1);
%!     assert(numel(free) > 0);
%!     u = K(free, free) \ (-K(free, bound) * exact(bound));
%!     assert(norm(u - exact(free)) < 1e-10 * norm(exact(free)), ...
%!            sprintf('%s law %d: %g', names{k}, laws{law, 1}, norm(u - exact(free)) / norm(exact(free))));
%!   end
%! end
